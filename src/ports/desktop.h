#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ports/window.h"

namespace vimlo {

// A monitor of the desktop, physical pixels: what pages see and what placement uses.
struct MonitorInfo {
    std::optional<std::string> name;
    PixelRect bounds;
    PixelRect workArea;
    double scaleFactor = 1.0; // DPI / 96
};

// The desktop beyond any one window: its monitors and the mouse pointer. Live values,
// read on the main thread.
class Desktop {
  public:
    virtual ~Desktop() = default;
    // In the system's enumeration order.
    virtual std::vector<MonitorInfo> monitors() const = 0;
    // The index of the primary monitor in monitors(), or nullopt when there is none.
    virtual std::optional<std::size_t> primaryMonitor() const = 0;
    virtual PhysicalPosition cursorPosition() const = 0;
};

// The first monitor whose bounds contain the point.
std::optional<std::size_t> monitorAt(std::span<const MonitorInfo> monitors, PhysicalPosition point);
// The monitor that shares the largest area with `rect`; when none does, the one whose
// bounds are nearest to its centre. Nullopt only without monitors.
std::optional<std::size_t> monitorFor(std::span<const MonitorInfo> monitors, const PixelRect& rect);

} // namespace vimlo
