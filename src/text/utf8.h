#pragma once

#include <string>
#include <string_view>

namespace vimlo {

// Replaces every maximal ill-formed subsequence with U+FFFD, the way browsers decode
// bytes that claim to be UTF-8.
std::string repairUtf8(std::string_view bytes);

bool isValidUtf8(std::string_view bytes);

} // namespace vimlo
