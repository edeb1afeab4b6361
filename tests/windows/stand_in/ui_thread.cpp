/*
 * Runs queued functions on one thread by way of a message-only window. startUiThread makes its
 * caller the UI thread and must come before the first post; postToUi then sends a heap-allocated
 * function as a message, and the window procedure runs it when that thread's message loop
 * dispatches it.
 */
#include "ui_thread.h"

#include <windows.h>

#include <memory>
#include <string>

#include "log.h"

namespace vimlo::stand_in {
namespace {

constexpr UINT workMessage = WM_APP + 0x5e;
HWND uiWindow = nullptr;
DWORD uiThreadId = 0;

LRESULT CALLBACK uiWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == workMessage) {
        // Takes over the function that postToUi allocated, so it is freed after it has run.
        std::unique_ptr<std::function<void()>> work(
            reinterpret_cast<std::function<void()>*>(lParam));
        (*work)();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void startUiThread() {
    // A repeated call keeps the first thread and window.
    if (uiWindow != nullptr) {
        return;
    }
    uiThreadId = GetCurrentThreadId();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = uiWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"vimlo-stand-in-ui";
    RegisterClassW(&windowClass);
    uiWindow = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                               nullptr, windowClass.hInstance, nullptr);
}

void postToUi(std::function<void()> work) {
    auto* posted = new std::function<void()>(std::move(work));
    // After a successful post the window procedure owns the function; a failed one leaves it to be
    // freed here.
    if (!PostMessageW(uiWindow, workMessage, 0, reinterpret_cast<LPARAM>(posted))) {
        delete posted;
    }
}

bool onUiThread() {
    return GetCurrentThreadId() == uiThreadId;
}

HRESULT refuseWrongThread(const char* call) {
    record(std::string(call) + " refused: called on another thread than the UI thread");
    return RPC_E_WRONG_THREAD;
}

// Must not be called on the UI thread: the wait would block the very loop that has to run the
// work.
void runOnUi(std::function<void()> work) {
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    postToUi([&work, done] {
        work();
        SetEvent(done);
    });
    // The loop may stop for good (the program ends); do not wait for ever then.
    while (WaitForSingleObject(done, 100) == WAIT_TIMEOUT && IsWindow(uiWindow)) {
    }
    CloseHandle(done);
}

} // namespace vimlo::stand_in
