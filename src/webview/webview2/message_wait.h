#pragma once

#include <functional>

namespace vimlo {

// Runs the thread's message loop (receive, translate, dispatch) until `done` holds, so that
// windows keep working while the host waits for the engine. Returns false when the loop was
// asked to quit first; the quit request is handed back to the outer loop.
bool runMessagesUntil(const std::function<bool()>& done);

} // namespace vimlo
