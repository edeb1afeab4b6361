/*
 * Pumps the calling thread's messages until a condition holds, and runs delayed one-shot tasks
 * from that same pumping. A task waits in a map under its timer's id until the timer message is
 * dispatched, so it can run inside the nested wait here as well as in the outer loop.
 */
#include "webview/webview2/message_wait.h"

#include <windows.h>

#include <map>
#include <utility>

#include "platform/fatal_handlers.h"

namespace vimlo {
namespace {

// The tasks of runAfter by their thread timer's id (main thread only).
std::map<UINT_PTR, std::function<void()>>& delayedTasks() {
    static std::map<UINT_PTR, std::function<void()>> tasks;
    return tasks;
}

void CALLBACK runDelayedTask(HWND, UINT, UINT_PTR timer, DWORD) noexcept try {
    KillTimer(nullptr, timer);
    auto& tasks = delayedTasks();
    const auto found = tasks.find(timer);
    if (found == tasks.end()) {
        return;
    }
    // Moved out and erased before the call, so the task may itself call runAfter and be given the
    // same timer id again.
    const std::function<void()> task = std::move(found->second);
    tasks.erase(found);
    task();
} catch (...) {
    failOnCaughtException();
}

} // namespace

bool runMessagesUntil(const std::function<bool()>& done) {
    MSG message{};
    while (!done()) {
        const BOOL received = GetMessageW(&message, nullptr, 0, 0);
        if (received <= 0) {
            if (received == 0) {
                // GetMessageW has already consumed WM_QUIT, so it is posted again with its exit
                // code for the outer loop to find.
                PostQuitMessage(static_cast<int>(message.wParam));
            }
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

bool quitRequested() {
    MSG message{};
    return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

bool runAfter(std::chrono::milliseconds delay, std::function<void()> task) {
    const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(delay.count()), &runDelayedTask);
    if (timer == 0) {
        return false;
    }
    delayedTasks()[timer] = std::move(task);
    return true;
}

} // namespace vimlo
