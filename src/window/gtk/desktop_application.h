#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/posix/gobject_ptr.h"
#include "platform/posix/signal_connection.h"
#include "shell/running_copy.h"

namespace vimlo {

// The program as the desktop knows it: a GTK application whose id is the desktop file's.
// The id names the windows (X11 class, Wayland app id, application id) and the notifications,
// and it is how a second launch finds the copy that already runs.
class DesktopApplication {
  public:
    // Before the display opens, so that the Wayland id comes from it; `name` is what the
    // desktop shows of the program (notifications, dialogs).
    static void nameProgram(const std::string& identifier, const std::string& name);

    // Outside a desktop session (no session bus named, none at its usual place), GLib would
    // start a bus for each library that asks, on the way to the first page, and leave it
    // running; this says there is none instead, for the program and the engine's processes.
    // Before any thread but the main one runs.
    static void preventBusAutostart();

    // Once the display is open, which sets the X11 class from the program's name.
    explicit DesktopApplication(const std::string& identifier);
    DesktopApplication(const DesktopApplication&) = delete;
    DesktopApplication& operator=(const DesktopApplication&) = delete;

    // Asks a copy with this id that already runs to bring its window to the front, or
    // registers this one on the session bus when none runs. A copy that does not answer
    // within a few seconds (stopped, or stuck) counts as not responding. Without a session
    // bus every launch runs alone.
    RunningCopy handOverToRunningCopy();
    GApplication* application() const { return G_APPLICATION(application_.get()); }
    // Before the window is shown: its ids are set when it is realized.
    void addWindow(GtkWindow* window);

  private:
    void onActivate(GApplication* application);
    RunningCopy registerThisCopy();

    GObjectPtr<GtkApplication> application_;
    SignalConnection activated_;
};

} // namespace vimlo
