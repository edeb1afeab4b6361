/*
 * Answers the host's questions about a window by asking the system each time, and carries out its
 * requests on the native window. Queries check the handle first and give empty values, zeros or
 * false once the window is gone. Menu commands go from the window's WM_COMMAND to the menus, which
 * call back into this object. Popups and close requests are posted, so they take effect after the
 * caller has returned.
 */
#include "window/win32/win32_window_port.h"

#include "platform/win32/wide_text.h"

namespace vimlo {

// The menus take the handle here, so the window must already be created. The menu actions capture
// this object's address and use the callbacks, which are declared before the menus and so
// initialized first.
Win32WindowPort::Win32WindowPort(Win32Window& window, MainThread& mainThread,
                                 Win32MenuCallbacks menuCallbacks)
    : window_(window), mainThread_(mainThread), menuCallbacks_(std::move(menuCallbacks)),
      menus_(std::make_shared<WindowMenus>(
          window.handle(),
          MenuActions{[this](const MenuEntry& item) { menuCallbacks_.activated(item); },
                      [this](const MenuEntry& item) {
                          // The window's own actions are tried first; one that is not handled
                          // there goes to the owner.
                          if (!runWindowAction(*this, item)) {
                              menuCallbacks_.predefined(item.action);
                          }
                      }})) {}

bool Win32WindowPort::handleCommand(WPARAM wParam, LPARAM lParam) {
    return menus_->handleCommand(wParam, lParam);
}

void Win32WindowPort::popupMenu(std::shared_ptr<MenuEntry> menu,
                                std::optional<PhysicalPosition> at) {
    std::optional<POINT> point;
    if (at) {
        point = POINT{at->x, at->y};
    }
    // The task may run after this object is gone. It holds the menus weakly and then shows
    // nothing, while the menu entry itself is kept alive by the task.
    mainThread_.post([menus = std::weak_ptr<WindowMenus>(menus_), menu = std::move(menu), point] {
        if (const std::shared_ptr<WindowMenus> live = menus.lock()) {
            live->popup(menu, point);
        }
    });
}

void Win32WindowPort::minimize() {
    if (window_.handle() != nullptr) {
        ShowWindow(window_.handle(), SW_MINIMIZE);
    }
}

void Win32WindowPort::requestClose() {
    if (window_.handle() != nullptr) {
        // Posting WM_CLOSE takes the same path as the close button, so the owner may still refuse.
        // Destroying the window here would skip that question.
        PostMessageW(window_.handle(), WM_CLOSE, 0, 0);
    }
}

void Win32WindowPort::showAbout(const AboutMetadata& about) {
    std::string text = about.name.value_or("");
    // Absent fields leave no blank line, and the first text gets no line break before it: with no
    // name, version 1.2 and a comment, the text starts with 1.2 and the comment follows on the
    // next line.
    for (const auto* line : {&about.version, &about.comments, &about.copyright, &about.website}) {
        if (*line) {
            text += (text.empty() ? "" : "\n") + **line;
        }
    }
    for (const std::string& author : about.authors) {
        text += (text.empty() ? "" : "\n") + author;
    }
    const std::wstring caption = widen("About " + about.name.value_or(title()));
    MessageBoxW(window_.handle(), widen(text).c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

PhysicalPosition Win32WindowPort::innerPosition() const {
    // The client area's own origin, converted to screen coordinates.
    POINT origin{0, 0};
    if (window_.handle() != nullptr) {
        ClientToScreen(window_.handle(), &origin);
    }
    return {origin.x, origin.y};
}

PhysicalPosition Win32WindowPort::outerPosition() const {
    RECT outer{};
    if (window_.handle() != nullptr) {
        GetWindowRect(window_.handle(), &outer);
    }
    return {outer.left, outer.top};
}

PhysicalSize Win32WindowPort::innerSize() const {
    RECT client{};
    if (window_.handle() != nullptr) {
        GetClientRect(window_.handle(), &client);
    }
    return {static_cast<std::uint32_t>(client.right - client.left),
            static_cast<std::uint32_t>(client.bottom - client.top)};
}

PhysicalSize Win32WindowPort::outerSize() const {
    RECT outer{};
    if (window_.handle() != nullptr) {
        GetWindowRect(window_.handle(), &outer);
    }
    return {static_cast<std::uint32_t>(outer.right - outer.left),
            static_cast<std::uint32_t>(outer.bottom - outer.top)};
}

std::string Win32WindowPort::title() const {
    if (window_.handle() == nullptr) {
        return {};
    }
    // The reported length can exceed the real one, so the string is cut to the count actually
    // copied. The extra character in the size passed is the terminating null, which falls on the
    // string's own terminator.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window_.handle())), L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window_.handle(), text.data(), static_cast<int>(text.size() + 1))));
    return narrow(text);
}

bool Win32WindowPort::isMaximized() const {
    return window_.handle() != nullptr && IsZoomed(window_.handle());
}

bool Win32WindowPort::isMinimized() const {
    return window_.handle() != nullptr && IsIconic(window_.handle());
}

bool Win32WindowPort::isFocused() const {
    // Compares the foreground window, not the keyboard focus, so it stays true while a child
    // window has the focus.
    return window_.handle() != nullptr && GetForegroundWindow() == window_.handle();
}

bool Win32WindowPort::isVisible() const {
    return window_.handle() != nullptr && IsWindowVisible(window_.handle());
}

bool Win32WindowPort::isClosable() const {
    if (window_.handle() == nullptr) {
        return false;
    }
    // FALSE returns the menu in use; TRUE would reset it to the default one.
    const HMENU system = GetSystemMenu(window_.handle(), FALSE);
    if (system == nullptr) {
        return false;
    }
    const UINT state = GetMenuState(system, SC_CLOSE, MF_BYCOMMAND);
    // GetMenuState returns -1 when the menu has no close item, which has to be ruled out before
    // the bits are tested.
    return state != static_cast<UINT>(-1) && (state & (MF_DISABLED | MF_GRAYED)) == 0;
}

bool Win32WindowPort::isEnabled() const {
    return window_.handle() != nullptr && IsWindowEnabled(window_.handle());
}

bool Win32WindowPort::isAlwaysOnTop() const {
    return window_.handle() != nullptr &&
           (GetWindowLongPtrW(window_.handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

std::string Win32WindowPort::theme() const {
    return window_.theme() == Theme::Dark ? "dark" : "light";
}

void Win32WindowPort::toggleMaximize() {
    if (window_.handle() != nullptr) {
        ShowWindow(window_.handle(), IsZoomed(window_.handle()) ? SW_RESTORE : SW_MAXIMIZE);
    }
}

bool Win32WindowPort::hasStyle(LONG_PTR flag) const {
    // All bits of the flag must be set. WS_CAPTION consists of two bits, one of which is
    // WS_BORDER, so a border alone is no title bar. Full screen removes these styles, so the
    // queries built on this are false during it.
    return window_.handle() != nullptr &&
           (GetWindowLongPtrW(window_.handle(), GWL_STYLE) & flag) == flag;
}

} // namespace vimlo
