#pragma once

#include <cstdint>
#include <string>

namespace vimlo {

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
    virtual void setFullscreen(bool fullscreen) = 0;
    virtual void toggleMaximize() = 0;
};

} // namespace vimlo
