#pragma once

#include "shell/system.h"

namespace vimlo {

// The program on Linux, before the display opens.
class LinuxSystem final : public System {
  public:
    std::string osName() const override { return "linux"; }
    std::optional<RgbaImage> makeDefaultWindowIcon() override;
    Result<void> applyRuntimeInstallMode(const AppConfig&) override { return succeeded(); }
    std::unique_ptr<DesktopSession> openDesktopSession(const AppConfig& config) override;
};

} // namespace vimlo
