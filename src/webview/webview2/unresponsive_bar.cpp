/*
 * Shows a native strip with a text and two buttons along the bottom of a parent window and passes
 * the button clicks to two callbacks. Showing it creates the windows if needed, disables the
 * buttons, starts a timer, lays everything out and only then makes the strip visible; the timer
 * message enables the buttons. The window procedure sets the window handle on creation and clears
 * all handles on destruction, and the other methods read that handle to learn whether the bar
 * exists. An exception in the procedure or a callback goes to the fatal handler instead of
 * crossing into Windows.
 */
#include "webview/webview2/unresponsive_bar.h"

#include "conveniences/bar_arming.h"
#include "platform/fatal_handlers.h"
#include "platform/win32/system_error.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_class.h"

namespace vimlo {
namespace {

constexpr UINT_PTR armingTimer = 1;
constexpr int waitId = 1;
constexpr int reloadId = 2;

// A label's mnemonic as Windows marks it: "&Wait" for "_Wait".
std::wstring windowsLabel(UiText label, UiLanguage language) {
    std::wstring text;
    for (const wchar_t c : widen(uiText(label, language))) {
        // A literal ampersand is doubled, since Windows would take a single one for a mnemonic
        // mark.
        if (c == L'&') {
            text += L"&&";
        } else {
            text += c == L'_' ? L'&' : c;
        }
    }
    return text;
}

int scaled(HWND window, int pixels) {
    // Sizes are given for 96 DPI: 8 pixels become 12 on a window at 144 DPI.
    return MulDiv(pixels, static_cast<int>(GetDpiForWindow(window)), USER_DEFAULT_SCREEN_DPI);
}

} // namespace

UnresponsiveBar::UnresponsiveBar(UiLanguage language, std::function<void()> wait,
                                 std::function<void()> reload)
    : language_(language), wait_(std::move(wait)), reload_(std::move(reload)) {}

UnresponsiveBar::~UnresponsiveBar() {
    destroy();
}

Result<void> UnresponsiveBar::create(HWND parent) {
    if (!registerWindowClass(className, &UnresponsiveBar::procedure, CS_HREDRAW | CS_VREDRAW)) {
        return Failure{"RegisterClassExW failed: " + systemErrorMessage(GetLastError())};
    }
    // The mirrored layout counts horizontal positions from the right edge, so layOut can use the
    // same numbers for both directions.
    const DWORD direction = isRightToLeft(language_) ? WS_EX_LAYOUTRTL : 0;
    // The window starts hidden and without a size. The last argument hands this object to the
    // procedure, which sets window_ during WM_NCCREATE, before this call returns.
    const HWND made =
        CreateWindowExW(WS_EX_CONTROLPARENT | direction, className, L"", WS_CHILD | WS_CLIPCHILDREN,
                        0, 0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr), this);
    if (made == nullptr) {
        return Failure{"CreateWindowExW failed: " + systemErrorMessage(GetLastError())};
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    text_ =
        CreateWindowExW(0, L"STATIC", widen(uiText(UiText::PageNotResponding, language_)).c_str(),
                        WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, 0, 0, 0, 0,
                        made, nullptr, instance, nullptr);
    waitButton_ = CreateWindowExW(0, L"BUTTON", windowsLabel(UiText::Wait, language_).c_str(),
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                                  made, reinterpret_cast<HMENU>(waitId), instance, nullptr);
    reloadButton_ = CreateWindowExW(0, L"BUTTON", windowsLabel(UiText::Reload, language_).c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                                    made, reinterpret_cast<HMENU>(reloadId), instance, nullptr);
    // A stock font belongs to the system, so nothing has to delete it.
    const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    for (const HWND control : {text_, waitButton_, reloadButton_}) {
        SendMessageW(control, WM_SETFONT, font, FALSE);
    }
    return succeeded();
}

void UnresponsiveBar::destroy() {
    if (window_ != nullptr) {
        // DestroyWindow sends WM_NCDESTROY before it returns, and the procedure clears window_
        // there, so show can create a new bar right after this.
        DestroyWindow(window_);
    }
}

Result<void> UnresponsiveBar::show(HWND parent) {
    // A bar under another parent is not moved over but destroyed and made anew.
    if (window_ != nullptr && GetParent(window_) != parent) {
        destroy();
    }
    if (window_ == nullptr) {
        if (Result<void> made = create(parent); !made) {
            return made;
        }
    }
    // A repeated call on a visible bar ends here, so it neither disables the buttons again nor
    // restarts the delay.
    if (IsWindowVisible(window_)) {
        return succeeded();
    }
    // The buttons are disabled before the bar appears, so there is no moment in which they are
    // visible and already take clicks.
    arm(false);
    SetTimer(window_, armingTimer, static_cast<UINT>(BarArming::delay.count()), nullptr);
    layOut();
    // HWND_TOP puts the bar above its sibling windows, and SWP_NOACTIVATE leaves the activation
    // where it is.
    SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return succeeded();
}

void UnresponsiveBar::hide() {
    if (window_ != nullptr) {
        // A timer left running would enable the buttons of a hidden bar; the next show starts its
        // own delay.
        KillTimer(window_, armingTimer);
        ShowWindow(window_, SW_HIDE);
    }
}

void UnresponsiveBar::fitToParent() {
    if (window_ != nullptr && IsWindowVisible(window_)) {
        layOut();
    }
}

// The full width of the parent at its foot: the text, then the two buttons at the end.
void UnresponsiveBar::layOut() {
    // At 96 DPI in a client area 800 wide and 600 high, the bar is 44 high and starts at 556.
    // Reload stands at 696, Wait at 592, and the text gets the 576 pixels from 8 to 584.
    RECT client{};
    GetClientRect(GetParent(window_), &client);
    const int margin = scaled(window_, 8);
    const int buttonWidth = scaled(window_, 96);
    const int buttonHeight = scaled(window_, 28);
    const int height = buttonHeight + 2 * margin;
    const int width = client.right - client.left;
    SetWindowPos(window_, nullptr, 0, client.bottom - height, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const int reloadLeft = width - margin - buttonWidth;
    const int waitLeft = reloadLeft - margin - buttonWidth;
    // In a narrow parent the space left for the text can come out negative, so its width stops at
    // 0.
    MoveWindow(text_, margin, margin, std::max(0, waitLeft - 2 * margin), buttonHeight, TRUE);
    MoveWindow(waitButton_, waitLeft, margin, buttonWidth, buttonHeight, TRUE);
    MoveWindow(reloadButton_, reloadLeft, margin, buttonWidth, buttonHeight, TRUE);
}

void UnresponsiveBar::arm(bool armed) {
    // A disabled window gets neither mouse nor keyboard input, which is what makes the bar ignore
    // early clicks and keys.
    EnableWindow(waitButton_, armed ? TRUE : FALSE);
    EnableWindow(reloadButton_, armed ? TRUE : FALSE);
}

LRESULT CALLBACK UnresponsiveBar::procedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) noexcept try {
    auto* self = windowOwner<UnresponsiveBar>(window, message, lParam);
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCCREATE) {
        self->window_ = window;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_TIMER:
        if (wParam == armingTimer) {
            // A window timer repeats until it is killed, and this one is needed once per show.
            KillTimer(window, armingTimer);
            self->arm(true);
            return 0;
        }
        break;
    // The colours of the system's notes, so that the bar stands apart from the page.
    case WM_ERASEBKGND: {
        RECT area{};
        GetClientRect(window, &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_INFOBK));
        // A line along its top edge, where it meets the page.
        area.bottom = area.top + scaled(window, 1);
        FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_3DSHADOW));
        // A nonzero answer tells Windows that the background is done, so it does not erase it
        // again.
        return 1;
    }
    case WM_CTLCOLORSTATIC: {
        const auto context = reinterpret_cast<HDC>(wParam);
        SetTextColor(context, GetSysColor(COLOR_INFOTEXT));
        SetBkColor(context, GetSysColor(COLOR_INFOBK));
        // The label fills its background with the returned brush; a system colour brush is not to
        // be deleted.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_INFOBK));
    }
    case WM_COMMAND:
        // The low word holds the control's id and the high word its notification, so other
        // notifications of the buttons fall through to the default handling.
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == waitId) {
            self->wait_();
            return 0;
        }
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == reloadId) {
            self->reload_();
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // This also runs when the parent's destruction takes the bar with it, so no method goes on
        // using dead handles and the next show creates a new window.
        self->window_ = nullptr;
        self->text_ = self->waitButton_ = self->reloadButton_ = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
} catch (...) {
    failOnCaughtException();
}

} // namespace vimlo
