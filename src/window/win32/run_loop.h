#pragma once

namespace vimlo {

// Receives, translates and dispatches the thread's messages until WM_QUIT, and returns the
// quit message's exit code.
int runMessageLoop();

} // namespace vimlo
