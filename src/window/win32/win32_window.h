#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config/window_settings.h"
#include "window/rgba_image.h"
#include "window/win32/gdi_handles.h"

namespace vimlo {

// What the window reports to the shell. Sizes and positions are physical pixels.
struct WindowCallbacks {
    std::function<void(std::int32_t width, std::int32_t height)> resized; // client area
    std::function<void(std::int32_t x, std::int32_t y)> moved;            // outer top-left
    std::function<void()> focused;
    std::function<void()> blurred;
    std::function<void(double scaleFactor)> scaleChanged;
    std::function<void(Theme theme)> themeChanged;
    std::function<void()> closeRequested;
    std::function<void()> destroyed;
};

class Win32Window;

struct Win32WindowResult {
    std::unique_ptr<Win32Window> window;
    std::string error;
};

// A top-level window of class `casement-window`, made from its settings and placed by
// planPlacement on the system's monitors. A close request destroys it.
class Win32Window {
  public:
    static constexpr const wchar_t* className = L"casement-window";

    // Makes, shows and (with `focus`) activates the window. `icon` is used when given.
    static Win32WindowResult create(const WindowSettings& settings,
                                    const std::optional<RgbaImage>& icon,
                                    WindowCallbacks callbacks);

    ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Null once the window has been destroyed.
    HWND handle() const { return window_; }
    double scaleFactor() const;
    // The theme the title bar shows: the setting's, or the system's app mode.
    Theme theme() const { return theme_; }

  private:
    Win32Window(const WindowSettings& settings, WindowCallbacks callbacks);

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void limitTrackSize(MINMAXINFO& limits) const;
    void followSystemTheme();

    WindowSettings settings_;
    WindowCallbacks callbacks_;
    HWND window_ = nullptr;
    ScopedIcon icon_;
    Theme theme_ = Theme::Light;
};

} // namespace vimlo
