#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "config/app_config.h"
#include "ports/rgba_image.h"
#include "shell/desktop_session.h"

namespace vimlo {

// What start-up needs from the system the program runs on, before the display opens: one
// per system, made by the composition root of src/main (not to be confused with
// src/platform, the small system services below everything).
class System {
  public:
    virtual ~System() = default;
    // "windows" or "linux", as pages see it.
    virtual std::string osName() const = 0;
    // Runs on the start-up thread; none when the program has no usable icon.
    virtual std::optional<RgbaImage> makeDefaultWindowIcon() = 0;
    // Acts on the web view runtime's install mode; a failure ends the program.
    virtual Result<void> applyRuntimeInstallMode(const AppConfig& config) = 0;
    // Opens the display; `config` names the program to the desktop.
    virtual std::unique_ptr<DesktopSession> openDesktopSession(const AppConfig& config) = 0;
};

} // namespace vimlo
