#pragma once

namespace vimlo {

// The version of the shell the host is built on, as pages can ask for it.
inline constexpr const char* shellVersion = "1.0.2";

} // namespace vimlo
