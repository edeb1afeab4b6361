/*
 * Keeps a C++ object and its child window in step. create() passes `this` to the system, and the
 * window procedure stores the handle when the window is born and clears it when the window dies.
 * The handle therefore stays right even when the parent takes the window down first.
 */
#include "webview/webview2/webview2_parent_window.h"

#include "platform/fatal_handlers.h"
#include "platform/win32/system_error.h"
#include "platform/win32/window_class.h"

namespace vimlo {

Webview2ParentWindow::~Webview2ParentWindow() {
    destroy();
}

Result<void> Webview2ParentWindow::create(HWND parent) {
    if (!registerWindowClass(Webview2ParentWindow::className, &Webview2ParentWindow::procedure,
                             CS_HREDRAW | CS_VREDRAW)) {
        return Failure{"RegisterClassExW failed: " + systemErrorMessage(GetLastError())};
    }
    RECT client{};
    GetClientRect(parent, &client);
    // Clipped by its siblings: the bar of a stuck page lies over it.
    const HWND made = CreateWindowExW(0, className, L"",
                                      WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE, 0,
                                      0, client.right - client.left, client.bottom - client.top,
                                      parent, nullptr, GetModuleHandleW(nullptr), this);
    // window_ needs no assignment here: the procedure has set it during CreateWindowExW.
    if (made == nullptr) {
        return Failure{"CreateWindowExW failed: " + systemErrorMessage(GetLastError())};
    }
    SetWindowPos(made, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return succeeded();
}

RECT Webview2ParentWindow::fitToParent() {
    RECT client{};
    // Without a window the result is an empty rectangle.
    if (window_ == nullptr) {
        return client;
    }
    GetClientRect(GetParent(window_), &client);
    SetWindowPos(window_, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The window sits at 0,0 without a border, so the parent's rectangle, say 0,0,800,600, also
    // serves as bounds inside it.
    return client;
}

void Webview2ParentWindow::destroy() {
    if (window_ != nullptr) {
        // The procedure clears window_ during this call, so a second destroy() or the destructor
        // does nothing.
        DestroyWindow(window_);
    }
}

LRESULT CALLBACK Webview2ParentWindow::procedure(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) noexcept try {
    if (auto* self = windowOwner<Webview2ParentWindow>(window, message, lParam)) {
        if (message == WM_NCCREATE) {
            self->window_ = window;
        } else if (message == WM_NCDESTROY) {
            self->window_ = nullptr;
        }
    }
    // WM_NCCREATE must reach the default handling too: its nonzero answer lets the creation go on.
    return DefWindowProcW(window, message, wParam, lParam);
} catch (...) {
    // An exception must not unwind into the system code that called the procedure.
    failOnCaughtException();
}

} // namespace vimlo
