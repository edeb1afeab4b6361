#pragma once

#include <string_view>

namespace vimlo {

// Writes the message as one line to standard error and ends the process at once by the
// system's fail-fast mechanism: nothing is unwound, no destructor or exit handler runs.
[[noreturn]] void failFast(std::string_view message);

} // namespace vimlo
