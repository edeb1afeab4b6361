#pragma once

#include <windows.h>

#include "base/result.h"

namespace vimlo {

// The child window of class `casement-webview-host` that holds the engine's controller and
// fills its parent's client area.
class Webview2ParentWindow {
  public:
    static constexpr const wchar_t* className = L"casement-webview-host";

    Webview2ParentWindow() = default;
    ~Webview2ParentWindow();
    Webview2ParentWindow(const Webview2ParentWindow&) = delete;
    Webview2ParentWindow& operator=(const Webview2ParentWindow&) = delete;

    // Makes the window at 0,0 with the parent's client size, on top of the parent's other
    // children.
    Result<void> create(HWND parent);
    // Null once the window is gone, with its parent or by destroy().
    HWND handle() const { return window_; }
    // Takes the parent's client size again; returns the new client rectangle.
    RECT fitToParent();
    void destroy();

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept;

    HWND window_ = nullptr;
};

} // namespace vimlo
