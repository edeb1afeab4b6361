/*
 * Runs tasks on the thread that created the loop, using a hidden message-only window as the
 * target. post() fills a mutex-guarded queue from any thread and wakes the window with a private
 * message; postAfter() pairs a window timer with an entry in an unguarded map, so it belongs to
 * the owner thread. The window procedure drains the queue or runs the timed task, while run()
 * pumps messages until quit().
 */
#include "window/win32/win32_event_loop.h"

#include "platform/fail_fast.h"
#include "platform/fatal_handlers.h"
#include "platform/win32/system_error.h"
#include "platform/win32/window_class.h"

namespace vimlo {
namespace {

constexpr const wchar_t* loopClassName = L"casement-event-loop";
constexpr UINT runTasksMessage = WM_APP + 1;

} // namespace

Win32EventLoop::Win32EventLoop(MessageFilter filter) : filter_(std::move(filter)) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Win32EventLoop::procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = loopClassName;
    // The class is registered once per process, so a later loop finds it there and uses it as it
    // is.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        failFast("error while running Zorvel Vimlo: RegisterClassExW failed: " +
                 systemErrorMessage(GetLastError()));
    }
    messageWindow_ = CreateWindowExW(0, loopClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     GetModuleHandleW(nullptr), this);
    if (messageWindow_ == nullptr) {
        failFast("error while running Zorvel Vimlo: CreateWindowExW failed: " +
                 systemErrorMessage(GetLastError()));
    }
}

Win32EventLoop::~Win32EventLoop() {
    DestroyWindow(messageWindow_);
}

void Win32EventLoop::post(std::function<void()> task) {
    bool announce = false;
    {
        const std::lock_guard lock(mutex_);
        // Only the post that finds the queue empty sends a message: of three posts before a drain,
        // the first does.
        announce = tasks_.empty();
        tasks_.push_back(std::move(task));
    }
    // One message per batch: the procedure drains the queue.
    if (announce) {
        PostMessageW(messageWindow_, runTasksMessage, 0, 0);
    }
}

int Win32EventLoop::run(std::function<void()> ready) {
    {
        const std::lock_guard lock(mutex_);
        // At the front, so `ready` runs ahead of tasks posted before the loop started.
        tasks_.push_front(std::move(ready));
    }
    PostMessageW(messageWindow_, runTasksMessage, 0, 0);
    return runMessageLoop(filter_);
}

void Win32EventLoop::quit(int exitCode) {
    if (GetCurrentThreadId() == ownerThread_) {
        // PostQuitMessage ends the loop of the calling thread, so other threads have to send the
        // call over as a task.
        PostQuitMessage(exitCode);
    } else {
        post([exitCode] { PostQuitMessage(exitCode); });
    }
}

void Win32EventLoop::postAfter(std::chrono::milliseconds delay, std::function<void()> task) {
    // Ids rise and are not reused, so a late WM_TIMER cannot pick up another task.
    const UINT_PTR timer = ++lastTimer_;
    timed_.emplace(timer, std::move(task));
    SetTimer(messageWindow_, timer, static_cast<UINT>(delay.count()), nullptr);
}

void Win32EventLoop::runTimedTask(UINT_PTR timer) {
    // Window timers repeat until killed; this makes the task run once.
    KillTimer(messageWindow_, timer);
    const auto found = timed_.find(timer);
    // KillTimer leaves a WM_TIMER that is already queued, which then finds no entry.
    if (found == timed_.end()) {
        return;
    }
    // Moved out and erased first, so the map is settled before the task runs and perhaps calls
    // postAfter().
    const std::function<void()> task = std::move(found->second);
    timed_.erase(found);
    task();
}

void Win32EventLoop::runQueuedTasks() {
    for (;;) {
        std::function<void()> task;
        {
            // The lock ends before the task runs, since a task that calls post() would otherwise
            // deadlock on the mutex. Tasks added meanwhile are run by this same loop, and their
            // wake-up message later finds the queue empty.
            const std::lock_guard lock(mutex_);
            if (tasks_.empty()) {
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

// The function-level try keeps a task's exception from passing through the system's code that
// called this procedure.
LRESULT CALLBACK Win32EventLoop::procedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) noexcept try {
    auto* self = windowOwner<Win32EventLoop>(window, message, lParam);
    if (message == runTasksMessage || message == WM_TIMER) {
        if (self) {
            if (message == WM_TIMER) {
                self->runTimedTask(wParam);
            } else {
                self->runQueuedTasks();
            }
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
} catch (...) {
    failOnCaughtException();
}

} // namespace vimlo
