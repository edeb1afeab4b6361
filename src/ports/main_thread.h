#pragma once

#include <chrono>
#include <functional>

namespace vimlo {

// Runs work on the thread that owns the windows and web views.
class MainThread {
  public:
    virtual ~MainThread() = default;
    // Safe to call from any thread; the task runs later on the main thread.
    virtual void post(std::function<void()> task) = 0;
};

// The main thread's event loop.
class EventLoop : public MainThread {
  public:
    // Runs until quit; `ready` runs once as the loop's first event.
    virtual int run(std::function<void()> ready) = 0;
    virtual void quit(int exitCode) = 0;
    // Runs `task` on the main thread once `delay` has passed; call on the main thread.
    virtual void postAfter(std::chrono::milliseconds delay, std::function<void()> task) = 0;
};

} // namespace vimlo
