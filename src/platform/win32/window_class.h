#pragma once

#include <windows.h>

namespace vimlo {

// Registers a window class of this module with the arrow cursor and the window colour as
// its background. A repeated registration of the same class succeeds harmlessly.
bool registerWindowClass(const wchar_t* name, WNDPROC procedure, UINT style);

// For a window procedure: the object the window was made for (the creation parameter given
// to CreateWindowExW), kept with the window from WM_NCCREATE up to and including
// WM_NCDESTROY, after which the window forgets it. Null for messages before WM_NCCREATE and
// for windows made without one.
template <typename Owner> Owner* windowOwner(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    return owner;
}

} // namespace vimlo
