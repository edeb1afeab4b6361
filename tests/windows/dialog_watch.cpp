/*
 * Polls for a visible dialog titled "Error" and reports it as lines of text that another process
 * can read while the dialog is still open. Once found, its title and owner are printed, then each
 * child window in turn, with a clickable screen point for links and buttons. The line "shown"
 * comes last and tells the reader that the description is complete. The search blocks its thread,
 * so it has to run on a different one from the thread showing the dialog.
 */
#include "dialog_watch.h"

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

#include "platform/win32/wide_text.h"

namespace {

// The leading :: is essential: an unqualified call would find only this overload, convert the
// pointer back to a std::string and recurse without end.
void say(const std::string& line) {
    ::say(line.c_str());
}

std::string windowText(HWND window) {
    // One extra character leaves room for the terminator; the resize then cuts the text to the
    // length actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return vimlo::narrow(text);
}

// Control texts may hold line feeds: print them escaped, one control per line.
std::string escaped(const std::string& text) {
    // Backslashes are doubled as well, so a literal backslash followed by n stays distinguishable
    // from an escaped line feed.
    std::string out;
    for (const char c : text) {
        out += c == '\n' ? std::string("\\n") : c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    return out;
}

// A screen point on the link, found by asking the link control what lies under a grid of
// points, so the test can click it as a user would.
void printLinkPoint(HWND linkControl) {
    RECT client{};
    GetClientRect(linkControl, &client);
    // Tests every second pixel in both directions, starting at 1, and stops at the first hit.
    for (LONG y = 1; y < client.bottom; y += 2) {
        for (LONG x = 1; x < client.right; x += 2) {
            LHITTESTINFO hit{};
            hit.pt = {x, y};
            if (SendMessageW(linkControl, LM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))) {
                POINT screen{x, y};
                ClientToScreen(linkControl, &screen);
                say("link-point " + std::to_string(screen.x) + " " + std::to_string(screen.y));
                return;
            }
        }
    }
}

BOOL CALLBACK printControl(HWND control, LPARAM) {
    wchar_t className[64] = {};
    GetClassNameW(control, className, 64);
    say("control " + vimlo::narrow(className) + " " + escaped(windowText(control)));
    // Wrapping the array in a string view compares the characters; comparing the array itself
    // would compare addresses.
    if (std::wstring_view(className) == WC_LINK) {
        printLinkPoint(control);
    }
    if (std::wstring_view(className) == WC_BUTTON) {
        RECT bounds{};
        GetWindowRect(control, &bounds);
        say("button-point " + std::to_string((bounds.left + bounds.right) / 2) + " " +
            std::to_string((bounds.top + bounds.bottom) / 2));
    }
    // TRUE keeps the enumeration going to the next control.
    return TRUE;
}

void watchForDialog() {
    // 200 tries with a pause of 50 ms each give about ten seconds.
    for (int tries = 0; tries < 200; ++tries) {
        const HWND dialog = FindWindowW(L"#32770", L"Error");
        if (dialog != nullptr && IsWindowVisible(dialog)) {
            say("title " + windowText(dialog));
            say("owner " + std::to_string(GetWindow(dialog, GW_OWNER) != nullptr));
            EnumChildWindows(dialog, printControl, 0);
            say("shown");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    say("not found");
}

} // namespace

void say(const char* line) {
    std::printf("%s\n", line);
    // Output to a pipe is normally buffered, so without the flush the reader would see nothing
    // while the dialog waits for its click.
    std::fflush(stdout);
}

void describeErrorDialog() {
    watchForDialog();
}
