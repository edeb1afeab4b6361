#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "config/window_settings.h"
#include "ports/desktop.h"
#include "ports/window.h"

namespace vimlo {

// Thickness of the window frame around an empty client area, physical pixels.
struct FrameThickness {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Where a new window goes and how large its client area is, in logical pixels.
struct Placement {
    std::optional<LogicalPosition> position;
    double width = 0;
    double height = 0;
    double scaleFactor = 1.0; // of the monitor the placement was computed for
};

// The frame of an overlapped window with title bar at a scale factor; nullopt when the
// system cannot tell.
using FrameAtScale = std::function<std::optional<FrameThickness>(double scaleFactor)>;

// Window placement from the settings and the monitors (in the system's enumeration order).
// Centring and overflow prevention act only when `center` or `preventOverflow` is set;
// otherwise the configured position and size are returned unchanged.
Placement planPlacement(const WindowSettings& settings, std::span<const MonitorInfo> monitors,
                        std::size_t primaryIndex, const FrameAtScale& frameAt);

// Client size clamped to the settings' minimum and maximum, logical pixels.
struct LogicalSize {
    double width = 0;
    double height = 0;
};
LogicalSize clampToConstraints(const WindowSettings& settings, double width, double height);

// Logical to physical pixels, rounded to the nearest pixel.
std::int32_t toPhysical(double logical, double scaleFactor);

} // namespace vimlo
