/*
 * Runs one top-level Win32 window from creation to destruction and turns its messages into page
 * events and owner callbacks. The factory works out the size and place, creates the native window
 * with the object's pointer as the creation parameter, and shows it last. From then on the static
 * procedure finds the object for each message and hands it to the member handler, which answers it
 * or leaves it to the system's default. The window handle is the shared state: it is set at
 * WM_NCCREATE and cleared at WM_NCDESTROY, and methods that may run later check it for null.
 */
#include "window/win32/win32_window.h"

#include <cmath>

#include "platform/fatal_handlers.h"
#include "platform/win32/system_error.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_class.h"
#include "shell/window_placement.h"
#include "window/win32/dpi_awareness.h"
#include "window/win32/icon_from_image.h"
#include "window/win32/monitors.h"
#include "window/win32/system_theme.h"
#include "window/win32/window_frame.h"

namespace vimlo {
namespace {

// Reads the thread's last error, so call it directly after the call that failed, before another
// system call can overwrite the code.
std::string systemErrorText(const char* what) {
    return std::string(what) + " failed: " + systemErrorMessage(GetLastError());
}

// The outer size of a window whose client area is `width` x `height` physical pixels.
// Before Windows 10 1607 the frame has the system DPI's size.
SIZE outerSize(std::int32_t width, std::int32_t height, double scaleFactor) {
    // The frame is added on both sides of the client area: 800 x 600 with a frame of 8 left, 31
    // top, 8 right and 8 bottom gives 816 x 639.
    if (const std::optional<FrameThickness> frame = windowFrameAt(scaleFactor)) {
        return {width + frame->left + frame->right, height + frame->top + frame->bottom};
    }
    // The fallback grows the rectangle outwards around a client area at (0, 0), so left and top
    // may turn negative and the size has to be the difference of the edges.
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, windowStyle, FALSE, windowExtendedStyle);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace

Win32Window::Win32Window(const WindowSettings& settings, WindowEvents& events, Callbacks callbacks)
    : settings_(settings), events_(events), callbacks_(std::move(callbacks)) {}

Win32Window::~Win32Window() {
    if (window_ != nullptr) {
        // The window's messages no longer reach this object as it goes.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        // Members are destroyed after this body, so the window is gone before the icon it shows is
        // released.
        DestroyWindow(window_);
    }
}

Result<std::unique_ptr<Win32Window>> Win32Window::create(const WindowSettings& settings,
                                                         const std::optional<RgbaImage>& icon,
                                                         WindowEvents& events,
                                                         Callbacks callbacks) {
    // Must come before the monitors are read and the window is made, as both depend on the
    // process's DPI awareness.
    declarePerMonitorDpiAwareness();
    if (!registerWindowClass(Win32Window::className, &Win32Window::procedure,
                             CS_HREDRAW | CS_VREDRAW | CS_OWNDC)) {
        return Failure{systemErrorText("RegisterClassExW")};
    }

    const MonitorList monitors = enumerateMonitors();
    const Placement placement =
        planPlacement(settings, monitors.monitors, monitors.primary.value_or(0), windowFrameAt);

    // The client size follows the scale of the monitor the window lands on.
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    // Without a planned position the system picks the place, and the primary monitor's scale is
    // taken for the size.
    HMONITOR landing = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (placement.position) {
        x = toPhysical(placement.position->x, placement.scaleFactor);
        y = toPhysical(placement.position->y, placement.scaleFactor);
        landing = MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
    }
    // Read from the landing monitor rather than taken from the plan. At a scale of 1.5 a logical
    // 800 x 600 becomes a client area of 1200 x 900 physical pixels, and the frame is added to
    // that.
    const double scale = monitorScaleFactor(landing);
    const SIZE size =
        outerSize(toPhysical(placement.width, scale), toPhysical(placement.height, scale), scale);

    // The object has to exist before the native window, because messages are sent while
    // CreateWindowExW is still running. Events and callbacks may therefore be called before this
    // function returns.
    std::unique_ptr<Win32Window> window(new Win32Window(settings, events, std::move(callbacks)));
    const std::wstring title = widen(settings.title.value_or(defaultWindowTitle));
    const HWND created =
        CreateWindowExW(windowExtendedStyle, className, title.c_str(), windowStyle, x, y, size.cx,
                        size.cy, nullptr, nullptr, GetModuleHandleW(nullptr), window.get());
    if (created == nullptr) {
        return Failure{systemErrorText("CreateWindowExW")};
    }

    if (icon) {
        // WM_SETICON does not hand the icon over to the window, so the object keeps it for as long
        // as the window may draw it.
        window->icon_ = iconFromImage(*icon);
        if (window->icon_) {
            const auto iconParameter = reinterpret_cast<LPARAM>(window->icon_.get());
            SendMessageW(created, WM_SETICON, ICON_BIG, iconParameter);
            SendMessageW(created, WM_SETICON, ICON_SMALL, iconParameter);
        }
    }
    window->theme_ = settings.theme.value_or(systemAppTheme());
    applyTitleBarTheme(created, window->theme_);
    events.startsWithTheme(window->theme_);

    // The window style lacks WS_VISIBLE, so the window stays hidden up to here and first appears
    // with its icon and title bar theme in place.
    if (settings.visible) {
        ShowWindow(created, settings.focus ? SW_SHOW : SW_SHOWNOACTIVATE);
    }
    // Draws the background at once instead of waiting for the first real paint.
    RedrawWindow(created, nullptr, nullptr, RDW_INTERNALPAINT);
    return window;
}

void Win32Window::setFullscreen(bool fullscreen) {
    // A repeated request must stop here: entering twice would save the full-screen style and
    // placement over the ones to be restored.
    if (window_ == nullptr || fullscreen == fullscreen_) {
        return;
    }
    if (fullscreen) {
        // GetWindowPlacement needs the length filled in beforehand. Placement and style are both
        // saved before anything about the window changes.
        placementBeforeFullscreen_.length = sizeof(WINDOWPLACEMENT);
        GetWindowPlacement(window_, &placementBeforeFullscreen_);
        styleBeforeFullscreen_ = GetWindowLongPtrW(window_, GWL_STYLE);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
        // Set before the calls below, which send size and move messages at once: a listener asking
        // isFullscreen() from them gets the new state.
        fullscreen_ = true;
        SetWindowLongPtrW(window_, GWL_STYLE, styleBeforeFullscreen_ & ~WS_OVERLAPPEDWINDOW);
        // The whole monitor, taskbar included, in virtual screen coordinates. A second monitor
        // with the edges 1920, 0, 3840, 1080 gives the position (1920, 0) and the size 1920 x
        // 1080.
        const RECT& area = monitor.rcMonitor;
        SetWindowPos(window_, HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        return;
    }
    fullscreen_ = false;
    // The style returns first, so that the saved placement applies to a window that has its frame
    // again. The last call moves and sizes nothing; it only makes the system recalculate the frame
    // for the changed style.
    SetWindowLongPtrW(window_, GWL_STYLE, styleBeforeFullscreen_);
    SetWindowPlacement(window_, &placementBeforeFullscreen_);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

double Win32Window::scaleFactor() const {
    return window_ == nullptr
               ? 1.0
               : monitorScaleFactor(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST));
}

// The system calls this function, and an exception must not unwind through the system's frames, so
// whatever is thrown below ends in the handler here.
LRESULT CALLBACK Win32Window::procedure(HWND window, UINT message, WPARAM wParam,
                                        LPARAM lParam) noexcept try {
    auto* self = windowOwner<Win32Window>(window, message, lParam);
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // The handle is stored before the first dispatch because onMessage passes it to the system.
    // WM_NCDESTROY is the window's last message: the handle is cleared, and the default handling
    // uses the parameter instead.
    if (message == WM_NCCREATE) {
        self->window_ = window;
    } else if (message == WM_NCDESTROY) {
        self->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->onMessage(message, wParam, lParam);
} catch (...) {
    failOnCaughtException();
}

// A case that returns has dealt with the message; one that breaks also gets the system's default
// handling.
LRESULT Win32Window::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETMINMAXINFO:
        limitTrackSize(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_DPICHANGED: {
        // The window takes the suggested rectangle first, so the client size read afterwards
        // already fits the new scale. The resulting WM_SIZE arrives inside SetWindowPos, so the
        // resize is reported before the scale change. A DPI of 144 gives a scale of 1.5.
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                     suggested.right - suggested.left, suggested.bottom - suggested.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client{};
        GetClientRect(window_, &client);
        events_.scaleChanged(LOWORD(wParam) / 96.0,
                             {static_cast<std::uint32_t>(client.right - client.left),
                              static_cast<std::uint32_t>(client.bottom - client.top)});
        return 0;
    }
    case WM_SIZE:
        // The content is resized before the page events hear of it. Minimizing reports a size of 0
        // x 0.
        if (callbacks_.resized) {
            callbacks_.resized();
        }
        events_.resized({LOWORD(lParam), HIWORD(lParam)});
        break;
    case WM_MOVE: {
        RECT outer{};
        // The message itself carries the client area's position, so the outer one is asked for.
        GetWindowRect(window_, &outer);
        events_.moved({outer.left, outer.top});
        break;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            events_.focusChanged(false);
        } else {
            events_.focusChanged(true);
            if (callbacks_.activated) {
                callbacks_.activated();
            }
        }
        break;
    case WM_SETTINGCHANGE:
        // A theme fixed in the settings ignores the system's changes. The parameter may be null,
        // so it is tested before being read as a string.
        if (!settings_.theme && lParam != 0 &&
            std::wstring_view(reinterpret_cast<const wchar_t*>(lParam)) == L"ImmersiveColorSet") {
            followSystemTheme();
        }
        break;
    case WM_CLOSE:
        // The owner asks the page first; the window goes now, later, or not at all.
        events_.closeRequested();
        // Without a callback the window goes at once. The default handling is skipped because it
        // would destroy the window even when the owner said no.
        if (!callbacks_.closeRequested || callbacks_.closeRequested()) {
            DestroyWindow(window_);
        }
        return 0;
    case WM_QUERYENDSESSION:
        return onQueryEndSession();
    case WM_ENDSESSION:
        if (wParam != FALSE) {
            // The session ends whatever the page said: the window and the program go now.
            DestroyWindow(window_);
        } else {
            ShutdownBlockReasonDestroy(window_);
        }
        return 0;
    case WM_COMMAND:
        if (callbacks_.command && callbacks_.command(wParam, lParam)) {
            return 0;
        }
        break;
    case WM_DESTROY:
        // The handle is still set while these run; it is cleared at WM_NCDESTROY, which follows.
        events_.destroyed();
        if (callbacks_.destroyed) {
            callbacks_.destroyed();
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// The session may end at once unless the page may have unsaved work: then the page is asked
// as for a close request, and the system waits, naming the reason, until the page lets go
// (the window and the program end) or the user cancels the logout (WM_ENDSESSION, FALSE).
// The answer must come at once: the page's question cannot be awaited here.
LRESULT Win32Window::onQueryEndSession() {
    // A missing callback counts as permission.
    if (!callbacks_.mayEndSession || callbacks_.mayEndSession()) {
        return TRUE;
    }
    events_.closeRequested();
    if (callbacks_.closeRequested && callbacks_.closeRequested()) {
        return TRUE; // nothing to ask after all: the window goes with the session
    }
    ShutdownBlockReasonCreate(window_, L"A page may have unsaved changes and is asked whether "
                                       L"to leave it.");
    return FALSE;
}

// Asks nobody, unlike WM_CLOSE. DestroyWindow works only on the thread that created the window.
void Win32Window::close() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

// The size limits are client sizes in logical pixels; the system wants outer sizes in
// physical pixels at the window's current scale.
void Win32Window::limitTrackSize(MINMAXINFO& limits) const {
    const double scale = scaleFactor();
    // A limit that is not set is computed as 0 and then not written, so the system's default
    // stands for that side. A minimum width of 400 at a scale of 1.5 becomes 600 plus the left and
    // right frame.
    if (settings_.minWidth || settings_.minHeight) {
        const SIZE outer = outerSize(toPhysical(settings_.minWidth.value_or(0), scale),
                                     toPhysical(settings_.minHeight.value_or(0), scale), scale);
        if (settings_.minWidth) {
            limits.ptMinTrackSize.x = outer.cx;
        }
        if (settings_.minHeight) {
            limits.ptMinTrackSize.y = outer.cy;
        }
    }
    if (settings_.maxWidth || settings_.maxHeight) {
        const SIZE outer = outerSize(toPhysical(settings_.maxWidth.value_or(0), scale),
                                     toPhysical(settings_.maxHeight.value_or(0), scale), scale);
        if (settings_.maxWidth) {
            limits.ptMaxTrackSize.x = outer.cx;
        }
        if (settings_.maxHeight) {
            limits.ptMaxTrackSize.y = outer.cy;
        }
    }
}

void Win32Window::followSystemTheme() {
    // One change of the system's colours can be announced several times; comparing with the stored
    // theme reports it once. The new theme is stored before the event, so a listener that asks for
    // it gets the new one.
    const Theme now = systemAppTheme();
    if (now == theme_) {
        return;
    }
    theme_ = now;
    applyTitleBarTheme(window_, theme_);
    events_.themeChanged(theme_);
}

} // namespace vimlo
