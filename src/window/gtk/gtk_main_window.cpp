/*
 * Builds one top-level GTK window from its settings, places it and reports its geometry in
 * physical pixels. Placement runs in the constructor without knowledge of the frame, and once more
 * after the first map when centring or overflow prevention depends on the real frame. GTK's
 * signals carry a raw pointer to this object: they record the window's state, trigger the second
 * placement and tell the owner when the window is gone. Changes of state are requests, and their
 * outcome is known only when the state event arrives.
 */
#include "window/gtk/gtk_main_window.h"

#include <vector>

#include "window/placement.h"

namespace vimlo {
namespace {

PixelRect physical(const GdkRectangle& logical, int scale) {
    return {logical.x * scale, logical.y * scale, logical.width * scale, logical.height * scale};
}

// The display's monitors in GDK's order, in physical pixels, and the primary one's index
// (the monitor at 0,0 when the display names none).
std::vector<Monitor> monitorsOf(GdkDisplay* display, std::size_t& primary) {
    std::vector<Monitor> monitors;
    GdkMonitor* primaryMonitor = gdk_display_get_primary_monitor(display);
    if (!primaryMonitor) {
        primaryMonitor = gdk_display_get_monitor_at_point(display, 0, 0);
    }
    // Index 0 stands when no monitor in the loop matches, so the index of an empty list is 0 too.
    primary = 0;
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        const int scale = gdk_monitor_get_scale_factor(monitor);
        GdkRectangle bounds;
        GdkRectangle work;
        gdk_monitor_get_geometry(monitor, &bounds);
        gdk_monitor_get_workarea(monitor, &work);
        if (monitor == primaryMonitor) {
            // The size before the push below is the index this monitor is about to get.
            primary = monitors.size();
        }
        monitors.push_back({physical(bounds, scale), physical(work, scale), double(scale)});
    }
    return monitors;
}

// The caller owns the returned pixbuf. g_bytes_new copies the pixels and the pixbuf keeps its own
// reference to that copy, so the image need not outlive it. Rows are packed without padding at 4
// bytes a pixel: an image 32 pixels wide has a stride of 128.
GdkPixbuf* pixbufOf(const RgbaImage& image) {
    GBytes* bytes = g_bytes_new(image.pixels.data(), image.pixels.size());
    GdkPixbuf* pixbuf =
        gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, int(image.width),
                                  int(image.height), int(image.width * 4));
    g_bytes_unref(bytes);
    return pixbuf;
}

} // namespace

GtkMainWindow::GtkMainWindow(const WindowSettings& settings, const std::optional<RgbaImage>& icon,
                             Hooks hooks)
    : settings_(settings), hooks_(std::move(hooks)),
      window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))) {
    gtk_window_set_title(window_, settings_.title.value_or(defaultWindowTitle).c_str());
    gtk_window_set_resizable(window_, settings_.resizable);
    gtk_window_set_decorated(window_, settings_.decorations);
    gtk_window_set_deletable(window_, settings_.closable);
    gtk_window_set_keep_above(window_, settings_.alwaysOnTop);
    gtk_window_set_keep_below(window_, settings_.alwaysOnBottom);
    gtk_window_set_skip_taskbar_hint(window_, settings_.skipTaskbar);
    gtk_window_set_accept_focus(window_, settings_.focusable);
    if (icon) {
        GdkPixbuf* pixbuf = pixbufOf(*icon);
        gtk_window_set_icon(window_, pixbuf);
        // The window holds its own reference to the icon, so the one from pixbufOf is dropped
        // here.
        g_object_unref(pixbuf);
    }

    // Limiting one dimension must leave the other free, because GTK takes each limit as a pair. A
    // missing minimum becomes 0 and a missing maximum G_MAXSHORT: minWidth 400 alone gives a
    // minimum of 400x0. The hint bits tell GTK which pairs to read, so an unset pair of zeros does
    // not count as a limit.
    GdkGeometry limits{};
    int hints = 0;
    if (settings_.minWidth || settings_.minHeight) {
        limits.min_width = int(settings_.minWidth.value_or(0));
        limits.min_height = int(settings_.minHeight.value_or(0));
        hints |= GDK_HINT_MIN_SIZE;
    }
    if (settings_.maxWidth || settings_.maxHeight) {
        limits.max_width = int(settings_.maxWidth.value_or(G_MAXSHORT));
        limits.max_height = int(settings_.maxHeight.value_or(G_MAXSHORT));
        hints |= GDK_HINT_MAX_SIZE;
    }
    if (hints) {
        gtk_window_set_geometry_hints(window_, nullptr, &limits, GdkWindowHints(hints));
    }
    // Before the window is first shown, since a default size has no effect on a window that
    // already has its size.
    place(false);

    g_signal_connect(window_, "destroy", G_CALLBACK(onDestroy), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(onStateChanged), this);
    g_signal_connect(window_, "map-event", G_CALLBACK(onMapped), this);
}

// When GTK destroyed the window first, window_ may point to freed memory and is left alone.
// Otherwise the handlers go first, so that the destruction below does not call the owner's hook
// from a half-ended object.
GtkMainWindow::~GtkMainWindow() {
    if (!destroyed_) {
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(GTK_WIDGET(window_));
    }
}

// Plans the placement with the shared rules and applies it. The first pass sets size and position;
// the pass after mapping only moves the window, so the size it was mapped with stays.
void GtkMainWindow::place(bool frameKnown) {
    std::size_t primary = 0;
    const std::vector<Monitor> monitors =
        monitorsOf(gtk_widget_get_display(GTK_WIDGET(window_)), primary);
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_));
    // The window manager tells the frame only once the window is mapped; until then the
    // frame counts as unknown and the client area is centred.
    const FrameAtScale frame = [&](double scale) -> std::optional<FrameThickness> {
        if (!frameKnown || !gdkWindow) {
            return std::nullopt;
        }
        GdkRectangle outer;
        gdk_window_get_frame_extents(gdkWindow, &outer);
        int x = 0;
        int y = 0;
        gdk_window_get_origin(gdkWindow, &x, &y);
        const int width = gdk_window_get_width(gdkWindow);
        const int height = gdk_window_get_height(gdkWindow);
        // Each side is the gap between the outer rectangle and the client area. With an outer
        // rectangle of 820x640 at 100,100 and a client area of 800x600 at 110,130, left is 10, top
        // 30, right 100+820-110-800 = 10 and bottom 100+640-130-600 = 10, before scaling.
        return FrameThickness{toPhysical(x - outer.x, scale), toPhysical(y - outer.y, scale),
                              toPhysical(outer.x + outer.width - x - width, scale),
                              toPhysical(outer.y + outer.height - y - height, scale)};
    };
    const Placement placement = planPlacement(settings_, monitors, primary, frame);
    if (!frameKnown) {
        gtk_window_set_default_size(window_, int(placement.width), int(placement.height));
    }
    // Without a planned position no move is asked for, and the window manager chooses the place.
    if (placement.position) {
        gtk_window_move(window_, int(placement.position->x), int(placement.position->y));
    }
}

void GtkMainWindow::show(GtkWidget* content) {
    gtk_container_add(GTK_CONTAINER(window_), content);
    // Asked for before the window is shown, so that it appears in this state at once instead of
    // changing after it is mapped.
    if (settings_.maximized) {
        gtk_window_maximize(window_);
    }
    if (settings_.fullscreen) {
        gtk_window_fullscreen(window_);
    }
    // A window set to be invisible still gets its content and its state requests; it is just not
    // shown or focused.
    if (settings_.visible) {
        gtk_widget_show_all(GTK_WIDGET(window_));
        if (settings_.focus) {
            gtk_window_present(window_);
            gtk_widget_grab_focus(content);
        }
    }
}

double GtkMainWindow::scaleFactor() const {
    return gtk_widget_get_scale_factor(GTK_WIDGET(window_));
}

// The origin of the client area, without the frame. Until the window is realized it has no
// GdkWindow, and the answer is 0,0.
PhysicalPosition GtkMainWindow::innerPosition() const {
    int x = 0;
    int y = 0;
    if (GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_))) {
        gdk_window_get_origin(gdkWindow, &x, &y);
    }
    const double scale = scaleFactor();
    return {toPhysical(x, scale), toPhysical(y, scale)};
}

PhysicalPosition GtkMainWindow::outerPosition() const {
    GdkRectangle outer{};
    if (GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_))) {
        gdk_window_get_frame_extents(gdkWindow, &outer);
    }
    const double scale = scaleFactor();
    return {toPhysical(outer.x, scale), toPhysical(outer.y, scale)};
}

// Before the window is realized, the size GTK holds for it stands in. A client area of 800x600 at
// scale 2 is reported as 1600x1200.
PhysicalSize GtkMainWindow::innerSize() const {
    int width = 0;
    int height = 0;
    if (GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_))) {
        width = gdk_window_get_width(gdkWindow);
        height = gdk_window_get_height(gdkWindow);
    } else {
        gtk_window_get_size(window_, &width, &height);
    }
    const double scale = scaleFactor();
    return {std::uint32_t(toPhysical(width, scale)), std::uint32_t(toPhysical(height, scale))};
}

// Includes the window manager's frame. Unlike innerSize this has no substitute before the window
// is realized, and gives 0x0.
PhysicalSize GtkMainWindow::outerSize() const {
    GdkRectangle outer{};
    if (GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_))) {
        gdk_window_get_frame_extents(gdkWindow, &outer);
    }
    const double scale = scaleFactor();
    return {std::uint32_t(toPhysical(outer.width, scale)),
            std::uint32_t(toPhysical(outer.height, scale))};
}

std::string GtkMainWindow::title() const {
    const char* text = gtk_window_get_title(window_);
    return text ? text : "";
}

bool GtkMainWindow::isFocused() const {
    return gtk_window_is_active(window_);
}

// Reads GTK's visible flag, which minimizing does not clear: a minimized window still counts as
// visible.
bool GtkMainWindow::isVisible() const {
    return gtk_widget_is_visible(GTK_WIDGET(window_));
}

void GtkMainWindow::setFullscreen(bool fullscreen) {
    if (fullscreen) {
        gtk_window_fullscreen(window_);
    } else {
        gtk_window_unfullscreen(window_);
    }
}

// Chooses by the last state reported to onStateChanged. The request is answered later, so
// isMaximized still gives the old value right after this call.
void GtkMainWindow::toggleMaximize() {
    if (isMaximized()) {
        gtk_window_unmaximize(window_);
    } else {
        gtk_window_maximize(window_);
    }
}

void GtkMainWindow::onDestroy(GtkWidget*, gpointer self) {
    auto* window = static_cast<GtkMainWindow*>(self);
    // Set before the hook runs, so that a destructor running from here on does not touch the
    // window again.
    window->destroyed_ = true;
    window->hooks_.destroyed();
}

gboolean GtkMainWindow::onStateChanged(GtkWidget*, GdkEventWindowState* event, gpointer self) {
    // The event carries the complete new state, not just the changed bits, so it replaces the old
    // value.
    static_cast<GtkMainWindow*>(self)->state_ = event->new_window_state;
    return FALSE;
}

gboolean GtkMainWindow::onMapped(GtkWidget* widget, GdkEvent*, gpointer self) {
    auto* window = static_cast<GtkMainWindow*>(self);
    // Runs for the first map only: a later one, as after hiding and showing, must not move a
    // window the user has placed.
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(onMapped), self);
    if (window->settings_.center || window->settings_.preventOverflow) {
        window->place(true);
    }
    return FALSE;
}

} // namespace vimlo
