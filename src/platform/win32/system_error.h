#pragma once

#include <string>

namespace vimlo {

// The system's text for a Win32 error code, with the code itself, e.g.
// "Access is denied. (error 5)".
std::string systemErrorMessage(unsigned long code);

} // namespace vimlo
