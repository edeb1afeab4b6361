#pragma once

#include <chrono>
#include <functional>

namespace vimlo {

// Runs the thread's message loop (receive, translate, dispatch) until `done` holds, so that
// windows keep working while the host waits for the engine. Returns false when the loop was
// asked to quit first; the quit request is handed back to the outer loop.
bool runMessagesUntil(const std::function<bool()>& done);

// True when the thread's loop has been asked to quit (a wait above handed the request back).
bool quitRequested();

// Runs `task` from the thread's message loop once `delay` has passed (a thread timer of the
// calling thread, which must run a message loop); main thread only. False when the system
// gave no timer: the task will not run.
[[nodiscard]] bool runAfter(std::chrono::milliseconds delay, std::function<void()> task);

} // namespace vimlo
