#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "config/window_settings.h"
#include "ports/rgba_image.h"
#include "ports/window.h"
#include "shell/window_events.h"
#include "window/win32/gdi_handles.h"

namespace vimlo {

// A top-level window of class `casement-window`, made from its settings and placed by
// planPlacement on the system's monitors. A close request goes to its owner, which lets it
// go at once or later (close()); without an owner's answer it goes at once. What happens to
// it goes to its page events; nothing is reported while it is destroyed with this object.
class Win32Window {
  public:
    static constexpr const wchar_t* className = L"casement-window";

    // What the window's owner does beside the page events; each may be left empty.
    struct Callbacks {
        // The client area changed size: the content follows it.
        std::function<void()> resized;
        // The window was activated: the content takes the keyboard focus.
        std::function<void()> activated;
        // WM_COMMAND; true when it was handled.
        std::function<bool(WPARAM wParam, LPARAM lParam)> command;
        // After the page events heard of it.
        std::function<void()> destroyed;
        // The user or the system asked the window to close (its close button, Alt+F4, the
        // system menu, WM_CLOSE): true when it goes at once; otherwise its owner closes it
        // later, or keeps it when the page asks to stay.
        std::function<bool()> closeRequested;
        // The session is ending (logout, shutdown, the restart manager): true when the window
        // may go without asking its page.
        std::function<bool()> mayEndSession;
    };

    // Makes, shows and (with `focus`) activates the window. `icon` is used when given.
    // `events` hears what happens to the window and outlives it.
    static Result<std::unique_ptr<Win32Window>> create(const WindowSettings& settings,
                                                       const std::optional<RgbaImage>& icon,
                                                       WindowEvents& events, Callbacks callbacks);

    ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Null once the window has been destroyed.
    HWND handle() const { return window_; }
    const std::string& label() const { return settings_.label; }
    double scaleFactor() const;
    // The theme the title bar shows: the setting's, or the system's app mode.
    Theme theme() const { return theme_; }
    bool isFullscreen() const { return fullscreen_; }
    // Full screen on the window's monitor; leaving it restores the size, place and frame
    // the window had before.
    void setFullscreen(bool fullscreen);
    // Destroys the window (its owner's answer to a close request); nothing once it is gone.
    void close();

  private:
    Win32Window(const WindowSettings& settings, WindowEvents& events, Callbacks callbacks);

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onQueryEndSession();
    void limitTrackSize(MINMAXINFO& limits) const;
    void followSystemTheme();

    WindowSettings settings_;
    WindowEvents& events_;
    Callbacks callbacks_;
    HWND window_ = nullptr;
    ScopedIcon icon_;
    Theme theme_ = Theme::Light;
    bool fullscreen_ = false;
    WINDOWPLACEMENT placementBeforeFullscreen_{};
    LONG_PTR styleBeforeFullscreen_ = 0;
};

} // namespace vimlo
