#pragma once

namespace vimlo {

// Makes running out of memory and any exception that nothing catches, on any thread, end
// the process through the fatal path: one "error while running Zorvel Vimlo: " message on
// standard error, then fail-fast. Installed first thing in main.
void installFatalHandlers();

} // namespace vimlo
