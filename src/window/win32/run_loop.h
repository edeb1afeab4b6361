#pragma once

#include <windows.h>

#include <functional>

namespace vimlo {

// Takes a message before it is translated and dispatched; true when it dealt with it.
using MessageFilter = std::function<bool(MSG& message)>;

// Receives, translates and dispatches the thread's messages until WM_QUIT, and returns the
// quit message's exit code. Each message goes to `filter` first, when there is one.
int runMessageLoop(const MessageFilter& filter = {});

} // namespace vimlo
