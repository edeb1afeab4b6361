#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "config/app_config.h"
#include "ports/desktop.h"
#include "ports/image_decoder.h"
#include "ports/main_thread.h"
#include "ports/rgba_image.h"
#include "shell/running_copy.h"
#include "shell/window_host.h"

namespace vimlo {

// What start-up needs from the system the program runs on: one backend per system (the
// composition root of src/main), not to be confused with src/platform, the small
// system services below everything.
class Backend {
  public:
    virtual ~Backend() = default;
    // "windows" or "linux", as pages see it.
    virtual std::string osName() const = 0;
    // Runs on the start-up thread; none when the program has no usable icon.
    virtual std::optional<RgbaImage> makeDefaultWindowIcon() = 0;
    // Acts on the web view runtime's install mode; a failure ends the program.
    virtual Result<void> applyRuntimeInstallMode(const AppConfig& config) = 0;
    // Opens the display; `config` names the program to the desktop.
    virtual std::unique_ptr<EventLoop> createEventLoop(const AppConfig& config) = 0;
    // After the loop is made and before anything touches the profile: whether a copy of the
    // program already runs and has brought its window to the front (this one then ends with
    // status 0), or runs but does not answer (the user has been told; this one ends with 1).
    virtual RunningCopy handOverToRunningCopy() = 0;
    // What the backend lends the services for the whole run.
    virtual const Desktop& desktop() const = 0;
    virtual const ImageDecoder& imageDecoder() const = 0;
    // Makes a window and the web view inside it, and hands them to the host.
    virtual Result<void> createWindow(WindowHost& host, const WindowSettings& settings) = 0;
};

} // namespace vimlo
