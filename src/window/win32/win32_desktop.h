#pragma once

#include "ports/desktop.h"

namespace vimlo {

// The monitors and mouse pointer of the Win32 desktop, physical pixels: the process is
// per-monitor DPI aware, so the system reports them unscaled.
class Win32Desktop final : public Desktop {
  public:
    // In EnumDisplayMonitors order; the name is the monitor's device name.
    std::vector<MonitorInfo> monitors() const override;
    // The monitor the system marks primary.
    std::optional<std::size_t> primaryMonitor() const override;
    PhysicalPosition cursorPosition() const override;
};

} // namespace vimlo
