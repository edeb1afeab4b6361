// Makes the window `main` as the program does and prints what the system made of it, one
// fact per line, then runs the message loop until the window is closed.
#include <windows.h>

#include <cstdio>

#include "config/app_config.h"
#include "platform/win32/wide_text.h"
#include "window/win32/default_window_icon.h"
#include "window/win32/monitors.h"
#include "window/win32/run_loop.h"
#include "window/win32/win32_window.h"
#include "window/win32/window_frame.h"

namespace {

void say(const char* format, auto... values) {
    std::printf(format, values...);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main() {
    using namespace vimlo;
    const AppConfigResult config = buildAppConfig();
    if (!config.config) {
        say("error %s", config.error.c_str());
        return 1;
    }
    WindowCallbacks callbacks;
    callbacks.focused = [] { say("event focus"); };
    callbacks.closeRequested = [] { say("event close-requested"); };
    callbacks.destroyed = [] {
        say("event destroyed");
        PostQuitMessage(0);
    };
    const Win32WindowResult made =
        Win32Window::create(config.config->windows.at(0), makeDefaultWindowIcon(), callbacks);
    if (!made.window) {
        say("error %s", made.error.c_str());
        return 1;
    }
    const HWND window = made.window->handle();

    wchar_t text[256] = {};
    GetClassNameW(window, text, 256);
    say("class %s", narrow(text).c_str());
    GetWindowTextW(window, text, 256);
    say("title %s", narrow(text).c_str());

    const MonitorList monitors = enumerateMonitors();
    const PixelRect& work = monitors.monitors.at(monitors.primaryIndex).workArea;
    say("work-area %d %d %d %d", work.x, work.y, work.width, work.height);
    const double scale = made.window->scaleFactor();
    say("scale %.2f", scale);
    const FrameThickness frame = windowFrameAt(scale).value_or(FrameThickness{});
    say("frame %d %d %d %d", frame.left, frame.top, frame.right, frame.bottom);

    RECT client{};
    GetClientRect(window, &client);
    say("client %ld %ld", client.right, client.bottom);
    RECT outer{};
    GetWindowRect(window, &outer);
    say("window %ld %ld %ld %ld", outer.left, outer.top, outer.right, outer.bottom);
    MINMAXINFO limits{};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    say("min-track %ld %ld", limits.ptMinTrackSize.x, limits.ptMinTrackSize.y);

    say("visible %d", IsWindowVisible(window) ? 1 : 0);
    say("active %d", GetActiveWindow() == window ? 1 : 0);
    say("icon %d", SendMessageW(window, WM_GETICON, ICON_BIG, 0) != 0 ? 1 : 0);
    say("theme %s", made.window->theme() == Theme::Dark ? "dark" : "light");
    say("ready");

    const int code = runMessageLoop();
    say("loop-exit %d", code);
    return code;
}
