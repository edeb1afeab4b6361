#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ports/menu.h"

namespace vimlo {

// A rectangle in physical pixels.
struct PixelRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool contains(std::int32_t px, std::int32_t py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool operator==(const PixelRect&) const = default;
};

struct PhysicalPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// A native top-level window as the host's services see it. Live values, read on the
// main thread.
class Window {
  public:
    virtual ~Window() = default;
    virtual const std::string& label() const = 0;
    virtual double scaleFactor() const = 0;
    virtual PhysicalPosition innerPosition() const = 0;
    virtual PhysicalPosition outerPosition() const = 0;
    virtual PhysicalSize innerSize() const = 0;
    virtual PhysicalSize outerSize() const = 0;
    virtual std::string title() const = 0;
    virtual bool isFullscreen() const = 0;
    virtual bool isMaximized() const = 0;
    virtual bool isMinimized() const = 0;
    virtual bool isFocused() const = 0;
    virtual bool isVisible() const = 0;
    virtual bool isDecorated() const = 0;
    virtual bool isResizable() const = 0;
    virtual bool isMaximizable() const = 0;
    virtual bool isMinimizable() const = 0;
    virtual bool isClosable() const = 0;
    virtual bool isEnabled() const = 0;
    virtual bool isAlwaysOnTop() const = 0;
    // "light" or "dark": what the window's frame and the pages' colour scheme follow.
    virtual std::string theme() const = 0;
    virtual void setFullscreen(bool fullscreen) = 0;
    virtual void toggleMaximize() = 0;
    virtual void minimize() = 0;
    // Asks the window to close, as its close button does.
    virtual void requestClose() = 0;
    // The About box of the window's About menu item.
    virtual void showAbout(const AboutMetadata& about) = 0;

    // The menu bar above the content, built from the model; nullptr removes it.
    virtual void setMenu(std::shared_ptr<MenuEntry> menu) = 0;
    virtual std::shared_ptr<MenuEntry> menu() const = 0;
    // Rebuilds the menu bar after its model changed.
    virtual void refreshMenu() = 0;
    // Shows `menu` as a popup at a point of the client area (physical pixels), or at the
    // pointer when none is given.
    virtual void popupMenu(std::shared_ptr<MenuEntry> menu, std::optional<PhysicalPosition> at) = 0;
};

} // namespace vimlo
