#include "window/gtk/desktop_application.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace vimlo {

void DesktopApplication::nameProgram(const std::string& identifier, const std::string& name) {
    g_set_prgname(identifier.c_str());
    g_set_application_name(name.c_str());
}

namespace {

constexpr char busAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// What the bus library itself reads as "there is no session bus".
constexpr std::string_view noBus = "disabled:";

} // namespace

void DesktopApplication::preventBusAutostart() {
    if (g_getenv(busAddressVariable) != nullptr) {
        return;
    }
    // Read from the environment: the toolkit's own lookup would make a folder in its stead.
    const char* runtimeFolder = g_getenv("XDG_RUNTIME_DIR");
    g_autofree gchar* usualPlace =
        runtimeFolder ? g_build_filename(runtimeFolder, "bus", nullptr) : nullptr;
    if (!usualPlace || !g_file_test(usualPlace, G_FILE_TEST_EXISTS)) {
        g_setenv(busAddressVariable, noBus.data(), TRUE);
    }
}

DesktopApplication::DesktopApplication(const std::string& identifier)
    : application_(gtk_application_new(identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS)),
      activated_(application_.get(), "activate", this, &DesktopApplication::onActivate) {
    // GDK capitalised the first letter; desktops match the class to the desktop file's id.
    gdk_set_program_class(identifier.c_str());
}

namespace {

// How long a copy that runs has to answer before it counts as not responding.
constexpr int answerMilliseconds = 3000;

// The object path GApplication exports for an id: "/com/zorvel/vimlo".
std::string objectPath(const std::string& identifier) {
    std::string path = "/" + identifier;
    std::replace(path.begin(), path.end(), '.', '/');
    std::replace(path.begin(), path.end(), '-', '_');
    return path;
}

// Whether the bus knows an owner of `name`; the bus answers this itself, at once.
bool hasOwner(GDBusConnection* bus, const std::string& name) {
    g_autoptr(GVariant) owner = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetNameOwner", g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(s)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, answerMilliseconds, nullptr, nullptr);
    return owner != nullptr;
}

} // namespace

RunningCopy DesktopApplication::handOverToRunningCopy() {
    GApplication* application = G_APPLICATION(application_.get());
    const std::string identifier = g_application_get_application_id(application);
    if (const char* address = g_getenv(busAddressVariable); address && address == noBus) {
        std::fprintf(stderr, "Zorvel Vimlo: running without the desktop session: no session bus\n");
        return RunningCopy::None;
    }
    g_autoptr(GError) error = nullptr;
    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        std::fprintf(stderr, "Zorvel Vimlo: running without the desktop session: %s\n",
                     error->message);
        return RunningCopy::None;
    }
    if (!hasOwner(bus, identifier)) {
        return registerThisCopy();
    }
    // The running copy is asked directly, with a deadline: the toolkit's own remote
    // activation would wait 25 seconds for a copy that is stopped, and then run beside it.
    g_autoptr(GVariant) answer = g_dbus_connection_call_sync(
        bus, identifier.c_str(), objectPath(identifier).c_str(), "org.freedesktop.Application",
        "Activate",
        g_variant_new("(@a{sv})", g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)), nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, answerMilliseconds, nullptr, &error);
    if (answer) {
        return RunningCopy::HandedOver;
    }
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
        return RunningCopy::NotResponding;
    }
    // The copy ended meanwhile: this one takes its place.
    return registerThisCopy();
}

RunningCopy DesktopApplication::registerThisCopy() {
    GApplication* application = G_APPLICATION(application_.get());
    g_autoptr(GError) error = nullptr;
    if (!g_application_register(application, nullptr, &error)) {
        std::fprintf(stderr, "Zorvel Vimlo: running without the desktop session: %s\n",
                     error->message);
        return RunningCopy::None;
    }
    if (!g_application_get_is_remote(application)) {
        return RunningCopy::None;
    }
    // Another copy took the name in between.
    g_application_activate(application);
    // The request is sent without waiting for an answer; it must leave before the process.
    if (GDBusConnection* connection = g_application_get_dbus_connection(application)) {
        g_dbus_connection_flush_sync(connection, nullptr, nullptr);
    }
    return RunningCopy::HandedOver;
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
