#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "services/menu_model.h"
#include "window/win32/gdi_handles.h"

namespace vimlo {

enum class NativeMenuKind { Bar, Popup };

// Command ids travel in 16 bits (WM_COMMAND, accelerator tables).
inline constexpr UINT lastMenuCommandId = 0xFFFF;

// One native build of a menu model: the HMENU (CreateMenu for a bar, CreatePopupMenu for a
// popup), the bitmaps its icon items show, an accelerator table of its items' shortcuts,
// and one command id per item. Entries are held weakly: a page may remove and close an
// item while its menu is shown, and its id then names nothing.
class NativeMenu {
  public:
    // Ids are given from `firstId` up; items past lastMenuCommandId show disabled.
    static NativeMenu build(const MenuEntry& menu, NativeMenuKind kind, UINT firstId = 1);

    HMENU handle() const { return menu_.get(); }
    // Null when no enabled item has a shortcut that a table can hold (the Windows key is the
    // system's, so Super shortcuts are shown but not translated).
    HACCEL accelerators() const { return accelerators_.get(); }
    // One past the last id given.
    UINT endId() const { return firstId_ + static_cast<UINT>(entries_.size()); }
    // The entry behind a command id, or nullptr for an id of another build or an entry that
    // is gone.
    std::shared_ptr<MenuEntry> entryFor(UINT commandId) const;
    // Gives up the menu without destroying it: a window destroys its menu bar with itself.
    void forgetMenu() { (void)menu_.release(); }

  private:
    NativeMenu() = default;

    // Declared before the menu so the menu that shows them goes first.
    std::vector<ScopedBitmap> bitmaps_;
    ScopedMenu menu_;
    ScopedAcceleratorTable accelerators_;
    UINT firstId_ = 1;
    std::vector<std::weak_ptr<MenuEntry>> entries_;

    friend class NativeMenuBuilder;
};

// The menus of one window: its menu bar and the popups shown over it. Lives on the window's
// thread, no longer than the window procedure that forwards WM_COMMAND to it.
//
// How a window uses it: Window::setMenu → setBar, menu → bar, refreshMenu → refresh,
// popupMenu → popup (from a posted message); its window procedure passes WM_COMMAND to
// handleCommand first; the thread's message loop offers each message to
// translateWindowShortcut before TranslateMessage. TranslateAcceleratorW reads Ctrl, Alt and Shift
// from the thread's key state (GetKeyState), not from the message.
class WindowMenus {
  public:
    WindowMenus(HWND window, MenuActions actions);
    // Takes the bar off the window when the window still exists.
    ~WindowMenus();
    WindowMenus(const WindowMenus&) = delete;
    WindowMenus& operator=(const WindowMenus&) = delete;

    // Shows `menu` as the window's menu bar (SetMenu + DrawMenuBar); nullptr removes it.
    void setBar(std::shared_ptr<MenuEntry> menu);
    const std::shared_ptr<MenuEntry>& bar() const { return barModel_; }
    // Rebuilds the bar from its model; call after the model changed.
    void refresh();

    // Shows `menu` as a popup at a point of the client area (physical pixels), or at the
    // pointer, and acts on the chosen item once it closed. Modal (TrackPopupMenuEx runs its
    // own message loop until the menu closes): post it rather than call it inside an engine
    // callback.
    void popup(const std::shared_ptr<MenuEntry>& menu, std::optional<POINT> clientPoint);

    // For the message loop (and for keys the web view hands back): turns a key message that
    // matches a shortcut of the bar into that item's WM_COMMAND. True when it did.
    bool translateAccelerator(MSG& message) const;
    // For WM_COMMAND: acts on the bar's item when the message came from the menu or an
    // accelerator and names a live, enabled entry of the current bar. True when it did.
    bool handleCommand(WPARAM wParam, LPARAM lParam);
    // The entry a command id of the current bar stands for, or nullptr.
    std::shared_ptr<MenuEntry> entryFor(UINT commandId) const;

  private:
    bool act(const std::shared_ptr<MenuEntry>& entry);

    HWND window_;
    MenuActions actions_;
    std::shared_ptr<MenuEntry> barModel_;
    std::optional<NativeMenu> barMenu_;
    UINT nextId_ = 1;
};

// For the message loop, and for keys the web view hands back: a key-down message meant for
// a window with menus (or any window inside it) that matches a shortcut of its bar becomes
// that item's WM_COMMAND. True when it did. UI thread only.
bool translateWindowShortcut(MSG& message);

} // namespace vimlo
