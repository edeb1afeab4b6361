#pragma once

#include "ports/desktop.h"

namespace vimlo {

// The monitors and pointer of the default GDK display.
class GtkDesktop final : public Desktop {
  public:
    std::vector<MonitorInfo> monitors() const override;
    std::optional<std::size_t> primaryMonitor() const override;
    PhysicalPosition cursorPosition() const override;
};

} // namespace vimlo
