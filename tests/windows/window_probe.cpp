// Looks at the running program's window from outside, with the system's own calls only,
// and prints what the system made of it, one fact per line:
//   window_probe facts     class, client size, window rectangle, primary work area,
//                          visibility, foreground
//   window_probe shrink    asks the window to become 1 x 1 pixels and prints the client
//                          size the window allowed
//   window_probe close     asks the window to close, as Alt+F4 does
#include <windows.h>

#include <cstdio>
#include <string_view>

namespace {

void say(const char* format, auto... values) {
    std::printf(format, values...);
    std::printf("\n");
    std::fflush(stdout);
}

void sayClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    say("client %ld %ld", client.right, client.bottom);
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const HWND window = FindWindowW(nullptr, L"Zorvel Vimlo");
    if (window == nullptr) {
        say("error no window titled Zorvel Vimlo");
        return 1;
    }
    if (mode == "facts") {
        char name[256] = {};
        GetClassNameA(window, name, sizeof(name));
        say("class %s", name);
        sayClientSize(window);
        RECT outer{};
        GetWindowRect(window, &outer);
        say("window %ld %ld %ld %ld", outer.left, outer.top, outer.right, outer.bottom);
        MONITORINFO primary{};
        primary.cbSize = sizeof(primary);
        GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
        const RECT& work = primary.rcWork;
        say("work-area %ld %ld %ld %ld", work.left, work.top, work.right - work.left,
            work.bottom - work.top);
        say("visible %d", IsWindowVisible(window) ? 1 : 0);
        say("foreground %d", GetForegroundWindow() == window ? 1 : 0);
        return 0;
    }
    if (mode == "shrink") {
        // The system keeps a window at least as large as its minimum track size.
        SetWindowPos(window, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        sayClientSize(window);
        return 0;
    }
    if (mode == "close") {
        // What Alt+F4 and the title bar's close button ask of a window.
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    say("usage: window_probe facts|shrink|close");
    return 2;
}
