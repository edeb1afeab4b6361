/*
 * Builds a top-level GTK window from its settings, forwards the window's signals to WindowEvents
 * and the callbacks, and answers queries from the live widget or the state GTK last reported. The
 * constructor sizes and places the window and connects signals but shows nothing; show() then
 * packs the content and maps the window if the settings ask for it. With centring or overflow
 * prevention, placement runs again on the first map, when the frame can be measured. GTK works in
 * logical units, so sizes and positions pass through the scale factor on their way out. After the
 * destroy signal destroyed_ is set, and window_ must no longer be touched.
 */
#include "window/gtk/gtk_window_port.h"

#include <vector>

#include "platform/posix/gobject_ptr.h"
#include "platform/posix/user_data_callback.h"
#include "shell/window_placement.h"
#include "window/gtk/gtk_desktop.h"
#include "window/gtk/pixbuf.h"

namespace vimlo {

// The initialisers follow the order of the members: toolkitSettings_ is read from window_, so
// window_ has to be declared and made first.
GtkWindowPort::GtkWindowPort(const WindowSettings& settings, const std::optional<RgbaImage>& icon,
                             WindowEvents& events, Callbacks callbacks)
    : settings_(settings), events_(events), callbacks_(std::move(callbacks)),
      window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))),
      toolkitSettings_(gtk_widget_get_settings(GTK_WIDGET(window_))) {
    gtk_window_set_title(window_, settings_.title.value_or(defaultWindowTitle).c_str());
    gtk_window_set_resizable(window_, settings_.resizable);
    gtk_window_set_decorated(window_, settings_.decorations);
    gtk_window_set_deletable(window_, settings_.closable);
    gtk_window_set_keep_above(window_, settings_.alwaysOnTop);
    gtk_window_set_keep_below(window_, settings_.alwaysOnBottom);
    gtk_window_set_skip_taskbar_hint(window_, settings_.skipTaskbar);
    gtk_window_set_accept_focus(window_, settings_.focusable);
    if (icon) {
        const GObjectPtr<GdkPixbuf> pixbuf(pixbufOf(*icon));
        gtk_window_set_icon(window_, pixbuf.get());
    }

    GdkGeometry limits{};
    int hints = 0;
    // One flag covers both dimensions, so a side that was not given needs a harmless value: 0 for
    // a minimum, G_MAXSHORT for a maximum. With only maxWidth 800, the limit becomes 800 by 32767.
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
    // There is no GdkWindow yet, so this pass sets the default size and a first position without
    // knowing the frame.
    place(false);

    layout_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window_), layout_);
    const GObjectPtr<GtkAccelGroup> accelerators(gtk_accel_group_new());
    gtk_window_add_accel_group(window_, accelerators.get());
    accelerators_ = accelerators.get(); // the window holds it
    // The menu widgets refer to these actions, which is why they are a member and not a local. An
    // entry goes to the predefined callback only when runWindowAction reports that it did not
    // handle it.
    menuActions_ = {[this](const MenuEntry& entry) { callbacks_.menuItem(entry); },
                    [this](const MenuEntry& entry) {
                        if (!runWindowAction(*this, entry)) {
                            callbacks_.predefined(entry.action);
                        }
                    }};
    // The starting theme is told before the theme handlers are connected, so a change can only
    // come after it.
    events_.startsWithTheme(currentTheme());

    connections_.emplace_back(window_, "destroy", this, &GtkWindowPort::onDestroy);
    connections_.emplace_back(window_, "window-state-event", this, &GtkWindowPort::onStateChanged);
    // Kept apart from the other connections so that onMapped can end this one alone.
    mapped_ = SignalConnection(window_, "map-event", this, &GtkWindowPort::onMapped);
    connections_.emplace_back(window_, "configure-event", this, &GtkWindowPort::onConfigure);
    connections_.emplace_back(window_, "focus-in-event", this, &GtkWindowPort::onFocusIn);
    connections_.emplace_back(window_, "focus-out-event", this, &GtkWindowPort::onFocusOut);
    connections_.emplace_back(window_, "delete-event", this, &GtkWindowPort::onDelete);
    connections_.emplace_back(window_, "notify::scale-factor", this,
                              &GtkWindowPort::onScaleChanged);
    // theme() depends on both toolkit properties, so both lead to the same handler.
    connections_.emplace_back(toolkitSettings_, "notify::gtk-theme-name", this,
                              &GtkWindowPort::onThemeChanged);
    connections_.emplace_back(toolkitSettings_, "notify::gtk-application-prefer-dark-theme", this,
                              &GtkWindowPort::onThemeChanged);
}

// The connections go even if the window is already gone, since the toolkit settings live on and
// would call into a deleted port. destroyed_ keeps a window that the user closed from being
// destroyed a second time.
GtkWindowPort::~GtkWindowPort() {
    connections_.clear();
    mapped_.disconnect();
    if (!destroyed_) {
        gtk_widget_destroy(GTK_WIDGET(window_));
    }
}

// Runs with frameKnown false from the constructor and true from onMapped. The planner gets the
// frame as a function, because the thickness depends on the scale it passes in.
void GtkWindowPort::place(bool frameKnown) {
    const GtkDesktop desktop;
    const std::vector<MonitorInfo> monitors = desktop.monitors();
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
        // Left, top, right and bottom are the gaps between the outer rectangle and the client
        // area. An outer frame at (100, 100) of 816 by 639 around a client area at (108, 131) of
        // 800 by 600 gives 8, 31, 8 and 8 before scaling.
        return FrameThickness{toPhysical(x - outer.x, scale), toPhysical(y - outer.y, scale),
                              toPhysical(outer.x + outer.width - x - width, scale),
                              toPhysical(outer.y + outer.height - y - height, scale)};
    };
    const Placement placement =
        planPlacement(settings_, monitors, desktop.primaryMonitor().value_or(0), frame);
    // A default size counts only until the window is first shown, so the second pass just moves
    // the window.
    if (!frameKnown) {
        gtk_window_set_default_size(window_, int(placement.width), int(placement.height));
    }
    // Without a planned position the choice is left to the window manager.
    if (placement.position) {
        gtk_window_move(window_, int(placement.position->x), int(placement.position->y));
    }
}

// Maximizing and fullscreen are requested before the window is shown, so that GTK applies them as
// it maps. With `visible` off the content is packed but stays hidden along with the window.
void GtkWindowPort::show(GtkWidget* content, GtkWidget* focus) {
    content_ = content;
    // Content is packed from the end and the menu bar from the start, so the bar stays on top
    // whichever is added first.
    gtk_box_pack_end(GTK_BOX(layout_), content, TRUE, TRUE, 0);
    if (settings_.maximized) {
        gtk_window_maximize(window_);
    }
    if (settings_.fullscreen) {
        gtk_window_fullscreen(window_);
    }
    if (settings_.visible) {
        gtk_widget_show_all(GTK_WIDGET(window_));
        if (settings_.focus) {
            gtk_window_present(window_);
            gtk_widget_grab_focus(focus);
        }
    }
}

// Removing the old content drops the layout's reference, which destroys the widget unless someone
// else holds one. The new content is shown explicitly because GTK 3 widgets start hidden.
void GtkWindowPort::replaceContent(GtkWidget* content, GtkWidget* focus) {
    if (content_) {
        gtk_container_remove(GTK_CONTAINER(layout_), content_);
    }
    content_ = content;
    gtk_box_pack_end(GTK_BOX(layout_), content, TRUE, TRUE, 0);
    gtk_widget_show_all(content);
    gtk_widget_grab_focus(focus);
}

double GtkWindowPort::scaleFactor() const {
    return gtk_widget_get_scale_factor(GTK_WIDGET(window_));
}

// The client area's origin on the screen; (0, 0) while the window has no GdkWindow.
PhysicalPosition GtkWindowPort::innerPosition() const {
    int x = 0;
    int y = 0;
    if (GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_))) {
        gdk_window_get_origin(gdkWindow, &x, &y);
    }
    const double scale = scaleFactor();
    return {toPhysical(x, scale), toPhysical(y, scale)};
}

PhysicalPosition GtkWindowPort::outerPosition() const {
    GdkRectangle outer{};
    if (GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_))) {
        gdk_window_get_frame_extents(gdkWindow, &outer);
    }
    const double scale = scaleFactor();
    return {toPhysical(outer.x, scale), toPhysical(outer.y, scale)};
}

// Before the window is realized GTK can still tell the size it would get, so this does not fall to
// zero as outerSize() does.
PhysicalSize GtkWindowPort::innerSize() const {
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

PhysicalSize GtkWindowPort::outerSize() const {
    GdkRectangle outer{};
    if (GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_))) {
        gdk_window_get_frame_extents(gdkWindow, &outer);
    }
    const double scale = scaleFactor();
    return {std::uint32_t(toPhysical(outer.width, scale)),
            std::uint32_t(toPhysical(outer.height, scale))};
}

std::string GtkWindowPort::title() const {
    const char* text = gtk_window_get_title(window_);
    // GTK returns null for a window without a title, and a std::string cannot be made from null.
    return text ? text : "";
}

bool GtkWindowPort::isFocused() const {
    return gtk_window_is_active(window_);
}

bool GtkWindowPort::isVisible() const {
    return gtk_widget_is_visible(GTK_WIDGET(window_));
}

bool GtkWindowPort::isDecorated() const {
    return gtk_window_get_decorated(window_);
}

bool GtkWindowPort::isResizable() const {
    return gtk_window_get_resizable(window_);
}

bool GtkWindowPort::isClosable() const {
    return gtk_window_get_deletable(window_);
}

bool GtkWindowPort::isEnabled() const {
    return gtk_widget_get_sensitive(GTK_WIDGET(window_));
}

// The preference wins over the name: "Adwaita" with the preference set is dark. Without it only
// the exact, case-sensitive endings count, so "Adwaita-darker" is light. g_object_get hands out a
// copy of the name, freed on return.
std::string GtkWindowPort::theme() const {
    gboolean preferDark = FALSE;
    g_autofree gchar* themeName = nullptr;
    g_object_get(toolkitSettings_, "gtk-application-prefer-dark-theme", &preferDark,
                 "gtk-theme-name", &themeName, nullptr);
    // A dark variant is either asked for or named so ("Adwaita-dark", "Adwaita:dark").
    const std::string name = themeName ? themeName : "";
    const bool dark = preferDark || name.ends_with("-dark") || name.ends_with(":dark");
    return dark ? "dark" : "light";
}

void GtkWindowPort::setMenu(std::shared_ptr<MenuEntry> menu) {
    menu_ = std::move(menu);
    refreshMenu();
}

// Throws the whole bar away and builds it anew from menu_, so changes made inside the shared
// entries show up. An empty menu_ just leaves the window without a bar.
void GtkWindowPort::refreshMenu() {
    if (destroyed_) {
        return;
    }
    if (menuBar_) {
        gtk_widget_destroy(menuBar_);
        // Cleared before the early return below, or the next refresh would destroy the same widget
        // again.
        menuBar_ = nullptr;
    }
    if (!menu_) {
        return;
    }
    menuBar_ = buildGtkMenuBar(menu_, menuActions_, accelerators_);
    gtk_box_pack_start(GTK_BOX(layout_), menuBar_, FALSE, FALSE, 0);
    gtk_widget_show_all(menuBar_);
}

// Does nothing until the window is realized, since the popup is positioned against its GdkWindow.
// Without `at` the menu opens at the pointer.
void GtkWindowPort::popupMenu(std::shared_ptr<MenuEntry> menu, std::optional<PhysicalPosition> at) {
    GdkWindow* gdkWindow = destroyed_ ? nullptr : gtk_widget_get_window(GTK_WIDGET(window_));
    if (!gdkWindow) {
        return;
    }
    GdkDevice* pointer =
        gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(gdkWindow)));
    const double scale = scaleFactor();
    // A rectangle of one unit stands for the point; the menu's top-left corner is laid on its
    // top-left corner.
    GdkRectangle point{0, 0, 1, 1};
    if (at) {
        // `at` is in physical pixels relative to the client area, while GTK wants logical units:
        // 300 at scale 2 becomes 150.
        point.x = int(at->x / scale);
        point.y = int(at->y / scale);
    } else {
        gdk_window_get_device_position(gdkWindow, pointer, &point.x, &point.y, nullptr);
    }
    // No accelerator group is passed, so opening a popup adds no shortcuts to the window.
    GtkWidget* popup = buildGtkMenu(menu, menuActions_, nullptr);
    gtk_menu_attach_to_widget(GTK_MENU(popup), GTK_WIDGET(window_), nullptr);
    // A popup is let go once it closed; later, since an item's activation follows the close.
    SignalConnection(popup, "deactivate", [](GtkMenuShell* closed) {
        const auto destroy = keptUntilDestroyed<gboolean()>([closed] {
            gtk_widget_destroy(GTK_WIDGET(closed));
            return gboolean(G_SOURCE_REMOVE);
        });
        g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, destroy.function, destroy.data, destroy.destroy);
    }).keepWithInstance();
    gtk_widget_show_all(popup);
    // A popup asked for by a page has no click of its own; GTK takes the pointer device
    // and the time for its grab from this stand-in.
    GdkEvent* trigger = gdk_event_new(GDK_BUTTON_PRESS);
    // gdk_event_free releases the event's window, so the event needs a reference of its own.
    trigger->button.window = GDK_WINDOW(g_object_ref(gdkWindow));
    trigger->button.time = GDK_CURRENT_TIME;
    gdk_event_set_device(trigger, pointer);
    gtk_menu_popup_at_rect(GTK_MENU(popup), gdkWindow, &point, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, trigger);
    gdk_event_free(trigger);
}

void GtkWindowPort::minimize() {
    gtk_window_iconify(window_);
}

// GTK delivers this as a delete event from the main loop, so it takes the same way through
// onDelete as the close button and the window still exists on return.
void GtkWindowPort::requestClose() {
    gtk_window_close(window_);
}

// The dialog does not block; it goes on any response or together with the window. Fields that are
// not given keep GTK's defaults.
void GtkWindowPort::showAbout(const AboutMetadata& about) {
    GtkWidget* dialog = gtk_about_dialog_new();
    GtkAboutDialog* info = GTK_ABOUT_DIALOG(dialog);
    gtk_window_set_transient_for(GTK_WINDOW(dialog), window_);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    if (about.name) {
        gtk_about_dialog_set_program_name(info, about.name->c_str());
    }
    if (about.version) {
        gtk_about_dialog_set_version(info, about.version->c_str());
    }
    if (about.copyright) {
        gtk_about_dialog_set_copyright(info, about.copyright->c_str());
    }
    if (about.comments) {
        gtk_about_dialog_set_comments(info, about.comments->c_str());
    }
    if (about.website) {
        gtk_about_dialog_set_website(info, about.website->c_str());
    }
    // The pointers borrow the strings in `about`; GTK copies the list when it is set. The list has
    // to end in a null pointer.
    std::vector<const gchar*> authors;
    for (const std::string& author : about.authors) {
        authors.push_back(author.c_str());
    }
    if (!authors.empty()) {
        authors.push_back(nullptr);
        gtk_about_dialog_set_authors(info, authors.data());
    }
    SignalConnection(dialog, "response", [](GtkDialog* answered, gint) {
        gtk_widget_destroy(GTK_WIDGET(answered));
    }).keepWithInstance();
    gtk_widget_show(dialog);
}

void GtkWindowPort::setFullscreen(bool fullscreen) {
    if (fullscreen) {
        gtk_window_fullscreen(window_);
    } else {
        gtk_window_unfullscreen(window_);
    }
}

// Decides by the state last reported to onStateChanged, not by the last request, as the window
// manager may refuse or delay one.
void GtkWindowPort::toggleMaximize() {
    if (isMaximized()) {
        gtk_window_unmaximize(window_);
    } else {
        gtk_window_maximize(window_);
    }
}

Theme GtkWindowPort::currentTheme() const {
    return theme() == "dark" ? Theme::Dark : Theme::Light;
}

// The flag is set first, so that whatever the listeners call, such as refreshMenu(), already sees
// the window as gone.
void GtkWindowPort::onDestroy(GtkWidget*) {
    destroyed_ = true;
    events_.destroyed();
    callbacks_.destroyed();
}

// Size is that of the client area, position that of the frame. Returning FALSE lets GTK's own
// handler run, which it needs to lay out the window.
gboolean GtkWindowPort::onConfigure(GtkWidget*, GdkEventConfigure*) {
    // Configure events come for every change of the frame; the pages hear only real ones.
    events_.resized(innerSize());
    events_.moved(outerPosition());
    return FALSE;
}

gboolean GtkWindowPort::onFocusIn(GtkWidget*, GdkEventFocus*) {
    events_.focusChanged(true);
    return FALSE;
}

gboolean GtkWindowPort::onFocusOut(GtkWidget*, GdkEventFocus*) {
    events_.focusChanged(false);
    return FALSE;
}

gboolean GtkWindowPort::onDelete(GtkWidget*, GdkEvent*) {
    events_.closeRequested();
    // FALSE leads on to GTK's default, which destroys the window; closeRequested is thus followed
    // by destroyed.
    return FALSE; // nothing keeps the window open
}

// The size goes along because the same logical size now covers a different number of pixels.
void GtkWindowPort::onScaleChanged(GObject*, GParamSpec*) {
    events_.scaleChanged(scaleFactor(), innerSize());
}

void GtkWindowPort::onThemeChanged(GObject*, GParamSpec*) {
    events_.themeChanged(currentTheme());
}

// Replaces the whole set of flags, from which the fullscreen, maximized, minimized and
// always-on-top queries are answered.
gboolean GtkWindowPort::onStateChanged(GtkWidget*, GdkEventWindowState* event) {
    state_ = event->new_window_state;
    return FALSE;
}

// Runs for the first map only, so a window that is hidden and shown again stays where the user
// moved it. Settings without centring or overflow prevention keep the position from the first
// pass.
gboolean GtkWindowPort::onMapped(GtkWidget*, GdkEvent*) {
    mapped_.disconnect();
    if (settings_.center || settings_.preventOverflow) {
        place(true);
    }
    return FALSE;
}

} // namespace vimlo
