#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "ports/desktop.h"

namespace vimlo {

// The monitors in EnumDisplayMonitors order, named by their device names, and which of them
// the system marks primary (Windows keeps the primary monitor at the origin).
struct MonitorList {
    std::vector<MonitorInfo> monitors;
    std::optional<std::size_t> primary;
};

MonitorList enumerateMonitors();

// A monitor's scale factor: its DPI / 96 (1 where the system cannot tell).
double monitorScaleFactor(HMONITOR monitor);

} // namespace vimlo
