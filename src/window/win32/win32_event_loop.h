#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "ports/main_thread.h"
#include "window/win32/run_loop.h"

namespace vimlo {

// The main thread's message loop. Work posted from any thread is queued and announced to a
// message-only window, whose procedure runs it on the thread that made the loop. Each
// message is offered to `filter` (the windows' shortcuts) before it is dispatched.
class Win32EventLoop final : public EventLoop {
  public:
    explicit Win32EventLoop(MessageFilter filter = {});
    ~Win32EventLoop() override;
    Win32EventLoop(const Win32EventLoop&) = delete;
    Win32EventLoop& operator=(const Win32EventLoop&) = delete;

    void post(std::function<void()> task) override;
    int run(std::function<void()> ready) override;
    void quit(int exitCode) override;
    void postAfter(std::chrono::milliseconds delay, std::function<void()> task) override;

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept;
    void runQueuedTasks();
    void runTimedTask(UINT_PTR timer);

    MessageFilter filter_;
    HWND messageWindow_ = nullptr;
    DWORD ownerThread_ = GetCurrentThreadId();
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    // Delayed tasks by their timer id (main thread only).
    std::map<UINT_PTR, std::function<void()>> timed_;
    UINT_PTR lastTimer_ = 0;
};

} // namespace vimlo
