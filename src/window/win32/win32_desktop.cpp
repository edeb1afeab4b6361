/*
 * Answers each desktop query with a fresh system call and caches nothing, so monitors() and
 * primaryMonitor() come from separate enumerations.
 */
#include "window/win32/win32_desktop.h"

#include <windows.h>

#include "window/win32/monitors.h"

namespace vimlo {

std::vector<MonitorInfo> Win32Desktop::monitors() const {
    return enumerateMonitors().monitors;
}

std::optional<std::size_t> Win32Desktop::primaryMonitor() const {
    return enumerateMonitors().primary;
}

PhysicalPosition Win32Desktop::cursorPosition() const {
    POINT point{};
    if (!GetCursorPos(&point)) {
        // A failed query yields a default position.
        return {};
    }
    return {point.x, point.y};
}

} // namespace vimlo
