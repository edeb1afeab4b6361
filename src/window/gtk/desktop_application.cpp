#include "window/gtk/desktop_application.h"

#include <cstdio>

namespace vimlo {

void DesktopApplication::nameProgram(const std::string& identifier, const std::string& name) {
    g_set_prgname(identifier.c_str());
    g_set_application_name(name.c_str());
}

DesktopApplication::DesktopApplication(const std::string& identifier)
    : application_(gtk_application_new(identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS)),
      activated_(application_.get(), "activate", this, &DesktopApplication::onActivate) {
    // GDK capitalised the first letter; desktops match the class to the desktop file's id.
    gdk_set_program_class(identifier.c_str());
}

bool DesktopApplication::handOverToRunningCopy() {
    GApplication* application = G_APPLICATION(application_.get());
    GError* error = nullptr;
    if (!g_application_register(application, nullptr, &error)) {
        std::fprintf(stderr, "Zorvel Vimlo: running without the desktop session: %s\n",
                     error->message);
        g_error_free(error);
        return false;
    }
    if (!g_application_get_is_remote(application)) {
        return false;
    }
    g_application_activate(application);
    // The request is sent without waiting for an answer; it must leave before the process.
    if (GDBusConnection* bus = g_application_get_dbus_connection(application)) {
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    }
    return true;
}

void DesktopApplication::addWindow(GtkWindow* window) {
    // An application that could not register (a broken session bus) takes no windows.
    if (g_application_get_is_registered(G_APPLICATION(application_.get()))) {
        gtk_application_add_window(application_.get(), window);
    }
}

void DesktopApplication::onActivate(GApplication*) {
    // The most recently focused window comes first.
    if (GtkWindow* window = gtk_application_get_active_window(application_.get())) {
        gtk_window_present(window);
    }
}

} // namespace vimlo
