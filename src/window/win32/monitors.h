#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

#include "shell/window_placement.h"

namespace vimlo {

// The monitors in the system's enumeration order, and which of them is the primary one
// (the monitor at the point 0,0).
struct MonitorList {
    std::vector<Monitor> monitors;
    std::size_t primaryIndex = 0;
};

MonitorList enumerateMonitors();

// A monitor's scale factor: its DPI / 96 (1 where the system cannot tell).
double monitorScaleFactor(HMONITOR monitor);

} // namespace vimlo
