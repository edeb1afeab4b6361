#pragma once

#include <optional>

#include "config/app_config.h"
#include "shell/system.h"

namespace vimlo {

// The program on Windows, before the display opens.
class WindowsSystem final : public System {
  public:
    // `installModeOverride` replaces the configured runtime install mode (test builds only).
    explicit WindowsSystem(std::optional<RuntimeInstallMode> installModeOverride = std::nullopt)
        : installModeOverride_(std::move(installModeOverride)) {}

    std::string osName() const override { return "windows"; }
    std::optional<RgbaImage> makeDefaultWindowIcon() override;
    Result<void> applyRuntimeInstallMode(const AppConfig& config) override;
    std::unique_ptr<DesktopSession> openDesktopSession(const AppConfig& config) override;

  private:
    const std::optional<RuntimeInstallMode> installModeOverride_;
};

} // namespace vimlo
