#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ports/main_thread.h"
#include "ports/window.h"
#include "window/win32/win32_menu.h"
#include "window/win32/win32_window.h"

namespace vimlo {

// What the window's menu items ask of its owner: page items are reported, and the
// predefined actions that are not the window's own (Quit, the editing commands) are run.
struct Win32MenuCallbacks {
    std::function<void(const MenuEntry& item)> activated;
    std::function<void(PredefinedAction action)> predefined;
};

// The window as the host's services see it: live values read from the system (physical
// pixels), and its native menus. Once the window is gone the values are empty.
class Win32WindowPort final : public Window {
  public:
    Win32WindowPort(Win32Window& window, MainThread& mainThread, Win32MenuCallbacks menuCallbacks);

    // The window's WM_COMMAND: true when it was a menu item of the window's bar.
    bool handleCommand(WPARAM wParam, LPARAM lParam);

    const std::string& label() const override { return window_.label(); }
    double scaleFactor() const override { return window_.scaleFactor(); }
    PhysicalPosition innerPosition() const override;
    PhysicalPosition outerPosition() const override;
    PhysicalSize innerSize() const override;
    PhysicalSize outerSize() const override;
    std::string title() const override;
    bool isFullscreen() const override { return window_.isFullscreen(); }
    bool isMaximized() const override;
    bool isMinimized() const override;
    bool isFocused() const override;
    bool isVisible() const override;
    bool isDecorated() const override { return hasStyle(WS_CAPTION); }
    bool isResizable() const override { return hasStyle(WS_THICKFRAME); }
    bool isMaximizable() const override { return hasStyle(WS_MAXIMIZEBOX); }
    bool isMinimizable() const override { return hasStyle(WS_MINIMIZEBOX); }
    bool isClosable() const override;
    bool isEnabled() const override;
    bool isAlwaysOnTop() const override;
    std::string theme() const override;
    void setFullscreen(bool fullscreen) override { window_.setFullscreen(fullscreen); }
    void toggleMaximize() override;
    void minimize() override;
    void requestClose() override;
    void showAbout(const AboutMetadata& about) override;

    void setMenu(std::shared_ptr<MenuEntry> menu) override { menus_->setBar(std::move(menu)); }
    std::shared_ptr<MenuEntry> menu() const override { return menus_->bar(); }
    void refreshMenu() override { menus_->refresh(); }
    // Shown once the current message is handled: the popup runs a modal loop of its own,
    // which must not run inside the engine's callbacks.
    void popupMenu(std::shared_ptr<MenuEntry> menu, std::optional<PhysicalPosition> at) override;

  private:
    bool hasStyle(LONG_PTR flag) const;

    Win32Window& window_;
    MainThread& mainThread_;
    const Win32MenuCallbacks menuCallbacks_;
    const std::shared_ptr<WindowMenus> menus_;
};

} // namespace vimlo
