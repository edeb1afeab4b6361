// Looks at the windows of other programs on the screen:
//   screen_reader dialog          describes the missing-runtime dialog once it is shown
//   screen_reader main-windows    prints "main-windows N", the program windows that exist
//   screen_reader webview-hosts   prints "webview-hosts N", the web view host windows in them
//   screen_reader close-main      asks every program window to close (WM_CLOSE)
//   screen_reader end-session     tells every program window that the session ends
//                                 (WM_QUERYENDSESSION, a logout) and prints
//                                 "end-session N" with each window's answer (1: it may end)
//   screen_reader session-ended   tells them the session does end (WM_ENDSESSION, TRUE)
//   screen_reader main-placement  prints "main-placement L T R B monitor L T R B", the
//                                 program window's rectangle and its monitor's
//   screen_reader stuck-bar       prints "stuck-bar shown" or "stuck-bar hidden", then for a
//                                 shown bar "control CLASS enabled|disabled X Y TEXT" for
//                                 each of its controls, X Y its centre on the screen
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "dialog_watch.h"
#include "platform/win32/wide_text.h"

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "dialog") {
        describeErrorDialog();
        return 0;
    }
    if (mode == "main-windows") {
        int count = 0;
        for (HWND window = nullptr;
             (window = FindWindowExW(nullptr, window, L"casement-window", nullptr)) != nullptr;) {
            ++count;
        }
        say(("main-windows " + std::to_string(count)).c_str());
        return 0;
    }
    if (mode == "webview-hosts") {
        int count = 0;
        for (HWND window = nullptr;
             (window = FindWindowExW(nullptr, window, L"casement-window", nullptr)) != nullptr;) {
            for (HWND host = nullptr; (host = FindWindowExW(window, host, L"casement-webview-host",
                                                            nullptr)) != nullptr;) {
                ++count;
            }
        }
        say(("webview-hosts " + std::to_string(count)).c_str());
        return 0;
    }
    if (mode == "main-placement") {
        const HWND window = FindWindowExW(nullptr, nullptr, L"casement-window", nullptr);
        RECT rect{};
        GetWindowRect(window, &rect);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& area = monitor.rcMonitor;
        char line[160];
        std::snprintf(line, sizeof(line), "main-placement %ld %ld %ld %ld monitor %ld %ld %ld %ld",
                      rect.left, rect.top, rect.right, rect.bottom, area.left, area.top, area.right,
                      area.bottom);
        say(line);
        return 0;
    }
    if (mode == "close-main") {
        for (HWND window = nullptr;
             (window = FindWindowExW(nullptr, window, L"casement-window", nullptr)) != nullptr;) {
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
        return 0;
    }
    if (mode == "end-session" || mode == "session-ended") {
        const bool query = mode == "end-session";
        for (HWND window = nullptr;
             (window = FindWindowExW(nullptr, window, L"casement-window", nullptr)) != nullptr;) {
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(window, query ? WM_QUERYENDSESSION : WM_ENDSESSION,
                                query ? 0 : TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                                &answer);
            if (query) {
                say(("end-session " + std::to_string(answer)).c_str());
            }
        }
        return 0;
    }
    if (mode == "stuck-bar") {
        const HWND window = FindWindowExW(nullptr, nullptr, L"casement-window", nullptr);
        const HWND bar = window == nullptr ? nullptr
                                           : FindWindowExW(window, nullptr,
                                                           L"casement-unresponsive-bar", nullptr);
        const bool shown = bar != nullptr && IsWindowVisible(bar);
        say(shown ? "stuck-bar shown" : "stuck-bar hidden");
        for (HWND control = nullptr;
             shown && (control = FindWindowExW(bar, control, nullptr, nullptr)) != nullptr;) {
            wchar_t kind[64] = {};
            wchar_t text[256] = {};
            GetClassNameW(control, kind, 64);
            GetWindowTextW(control, text, 256);
            RECT rect{};
            GetWindowRect(control, &rect);
            std::string line = "control " + vimlo::narrow(kind) +
                               (IsWindowEnabled(control) ? " enabled " : " disabled ") +
                               std::to_string((rect.left + rect.right) / 2) + " " +
                               std::to_string((rect.top + rect.bottom) / 2) + " " +
                               vimlo::narrow(text);
            say(line.c_str());
        }
        return 0;
    }
    say("usage: screen_reader dialog|main-windows|webview-hosts|close-main|end-session|"
        "session-ended|main-placement|stuck-bar");
    return 2;
}
