/*
 * Opens GTK's display, or ends the program with a message built from the environment variables
 * that name a display.
 */
#include "window/gtk/display_connection.h"

#include <gtk/gtk.h>

#include <string>

#include "platform/fail_fast.h"

namespace vimlo {
namespace {

std::string variable(const char* name) {
    const char* value = g_getenv(name);
    return value ? value : "";
}

// GTK tries Wayland, then X11; the reason names what it was given.
std::string displayFailure() {
    const std::string x11 = variable("DISPLAY");
    const std::string wayland = variable("WAYLAND_DISPLAY");
    // An unset variable and an empty one look the same here. With DISPLAY=:0 and
    // WAYLAND_DISPLAY=wayland-0 the message below names :0.
    if (x11.empty() && wayland.empty()) {
        return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    return "cannot open display: " + (x11.empty() ? wayland : x11);
}

} // namespace

void openDisplayOrFail() {
    if (!gtk_init_check(nullptr, nullptr)) {
        failFast("error while running Zorvel Vimlo: " + displayFailure());
    }
}

} // namespace vimlo
