#pragma once

#include <string>
#include <string_view>

namespace vimlo {

// Each "%" followed by two hexadecimal digits becomes that byte; everything else is kept.
// The result is raw bytes; callers that need text repair it with repairUtf8.
std::string percentDecode(std::string_view text);

} // namespace vimlo
