#pragma once

#include "base/result.h"
#include "config/window_settings.h"
#include "ports/desktop.h"
#include "ports/image_decoder.h"
#include "ports/main_thread.h"
#include "shell/running_copy.h"
#include "shell/window_host.h"

namespace vimlo {

// The program's time on the desktop, from the opening of the display to the end: made whole
// by System::openDesktopSession, it outlives the host and everything the host made.
class DesktopSession {
  public:
    virtual ~DesktopSession() = default;
    virtual EventLoop& loop() = 0;
    // Before anything touches the profile: whether a copy of the program already runs and
    // has brought its window to the front (this one then ends with status 0), or runs but
    // does not answer (the user has been told; this one ends with 1).
    virtual RunningCopy handOverToRunningCopy() = 0;
    // What the session lends the services for the whole run.
    virtual const Desktop& desktop() const = 0;
    virtual const ImageDecoder& imageDecoder() const = 0;
    // Makes a window and the web view inside it, and hands them to the host.
    virtual Result<void> createWindow(WindowHost& host, const WindowSettings& settings) = 0;
};

} // namespace vimlo
