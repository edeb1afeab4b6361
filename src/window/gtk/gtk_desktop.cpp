/*
 * Answers questions about the monitors and the pointer by asking GDK afresh on each call, so no
 * result is kept between calls. GDK's logical coordinates are multiplied by the scale of the
 * monitor concerned to give physical pixels. The primary index counts in the same GDK order as the
 * monitor list, so the two fit together as long as the monitors do not change in between.
 */
#include "window/gtk/gtk_desktop.h"

#include <gtk/gtk.h>

namespace vimlo {
namespace {

// GDK gives monitors in logical pixels with an integer scale per monitor.
PixelRect physical(const GdkRectangle& logical, int scale) {
    // At scale 2, a 1280x720 monitor at 1920,0 becomes 2560x1440 at 3840,0.
    return {logical.x * scale, logical.y * scale, logical.width * scale, logical.height * scale};
}

} // namespace

std::vector<MonitorInfo> GtkDesktop::monitors() const {
    std::vector<MonitorInfo> list;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) {
        return list;
    }
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        const int scale = gdk_monitor_get_scale_factor(monitor);
        GdkRectangle bounds;
        GdkRectangle work;
        gdk_monitor_get_geometry(monitor, &bounds);
        gdk_monitor_get_workarea(monitor, &work);
        const char* model = gdk_monitor_get_model(monitor);
        // GDK may know no model for a monitor; the name is then absent, not empty.
        list.push_back({model ? std::optional<std::string>(model) : std::nullopt,
                        physical(bounds, scale), physical(work, scale), double(scale)});
    }
    return list;
}

std::optional<std::size_t> GtkDesktop::primaryMonitor() const {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) {
        return std::nullopt;
    }
    // Without a primary monitor set, the one at the origin counts, as for placement.
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    if (!primary) {
        primary = gdk_display_get_monitor_at_point(display, 0, 0);
    }
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        if (gdk_display_get_monitor(display, i) == primary) {
            return std::size_t(i);
        }
    }
    return std::nullopt;
}

PhysicalPosition GtkDesktop::cursorPosition() const {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) {
        return {};
    }
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    // The scale is that of the monitor under the pointer: 700,300 on a monitor of scale 2 gives
    // 1400,600.
    const int scale = gdk_monitor_get_scale_factor(gdk_display_get_monitor_at_point(display, x, y));
    return {x * scale, y * scale};
}

} // namespace vimlo
