#pragma once

#include <string>
#include <string_view>

namespace vimlo {

// UTF-8 to UTF-16 and back for Win32 calls; invalid sequences become U+FFFD.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

} // namespace vimlo
