/*
 * Decodes the embedded PNG icon into tightly packed RGBA rows, and prepares the process for a
 * desktop session. openDesktopSession makes its three set-up calls before it constructs the
 * session, with the names taken from the config.
 */
#include "main/linux/linux_system.h"

#include "main/linux/linux_desktop_session.h"
#include "platform/posix/gobject_ptr.h"
#include "vimlo_icon_png.h"
#include "webview/webkitgtk/engine_launch_failure.h"
#include "window/gtk/desktop_application.h"

namespace vimlo {

std::optional<RgbaImage> LinuxSystem::makeDefaultWindowIcon() {
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_data(
        embedded::icon256Png.data(), static_cast<gssize>(embedded::icon256Png.size()), nullptr));
    GObjectPtr<GdkPixbuf> decoded(gdk_pixbuf_new_from_stream(stream.get(), nullptr, nullptr));
    if (!decoded) {
        return std::nullopt;
    }
    // With FALSE, alpha already in the image is kept and a missing channel becomes opaque, so the
    // copy below can count on 4 bytes a pixel.
    GObjectPtr<GdkPixbuf> withAlpha(gdk_pixbuf_add_alpha(decoded.get(), FALSE, 0, 0, 0));
    GdkPixbuf* pixbuf = withAlpha.get();
    RgbaImage image;
    image.width = static_cast<std::uint32_t>(gdk_pixbuf_get_width(pixbuf));
    image.height = static_cast<std::uint32_t>(gdk_pixbuf_get_height(pixbuf));
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (std::uint32_t row = 0; row < image.height; ++row) {
        // Rows may be padded: with width 3 and stride 16, row 2 starts at byte 32 and gives 12
        // bytes.
        const guint8* start =
            pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(stride);
        image.pixels.insert(image.pixels.end(), start, start + image.width * 4);
    }
    return image;
}

std::unique_ptr<DesktopSession> LinuxSystem::openDesktopSession(const AppConfig& config) {
    DesktopApplication::preventBusAutostart();
    restartWhenAnEngineProcessDiesAtBirth();
    DesktopApplication::nameProgram(config.identifier, config.applicationName);
    return std::make_unique<LinuxDesktopSession>(config.identifier);
}

} // namespace vimlo
