/*
 * Presents a top-level GtkWindow through the Window interface. The owner constructs it, hands over
 * the content with show, and can then query and change it. Geometry is read from GTK on each call,
 * while the fullscreen, maximized and minimized answers come from the last state event. The GTK
 * window may end before this object does, which destroyed_ records.
 */
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "config/window_settings.h"
#include "window/rgba_image.h"
#include "window/window.h"

namespace vimlo {

// A top-level GtkWindow made from WindowSettings, placed by the core's placement rules.
class GtkMainWindow final : public Window {
  public:
    // Called when GTK destroys the window, but not when this object's destructor does. The
    // function must be set, as it is called without a check.
    struct Hooks {
        std::function<void()> destroyed;
    };

    GtkMainWindow(const WindowSettings& settings, const std::optional<RgbaImage>& icon,
                  Hooks hooks);
    ~GtkMainWindow() override;
    GtkMainWindow(const GtkMainWindow&) = delete;
    GtkMainWindow& operator=(const GtkMainWindow&) = delete;

    // Borrowed: this object destroys the window in its destructor.
    GtkWindow* gtkWindow() const { return window_; }
    // Puts the content in and shows the window, focused when the settings ask for it.
    void show(GtkWidget* content);

    const std::string& label() const override { return settings_.label; }
    double scaleFactor() const override;
    PhysicalPosition innerPosition() const override;
    PhysicalPosition outerPosition() const override;
    PhysicalSize innerSize() const override;
    PhysicalSize outerSize() const override;
    std::string title() const override;
    bool isFullscreen() const override { return state_ & GDK_WINDOW_STATE_FULLSCREEN; }
    bool isMaximized() const override { return state_ & GDK_WINDOW_STATE_MAXIMIZED; }
    bool isMinimized() const override { return state_ & GDK_WINDOW_STATE_ICONIFIED; }
    bool isFocused() const override;
    bool isVisible() const override;
    void setFullscreen(bool fullscreen) override;
    void toggleMaximize() override;

  private:
    void place(bool frameKnown);
    static void onDestroy(GtkWidget*, gpointer self);
    static gboolean onStateChanged(GtkWidget*, GdkEventWindowState* event, gpointer self);
    static gboolean onMapped(GtkWidget*, GdkEvent*, gpointer self);

    WindowSettings settings_;
    Hooks hooks_;
    GtkWindow* window_ = nullptr;
    // Empty until the first state event, so the three queries that read it answer false until
    // then.
    GdkWindowState state_ = GdkWindowState(0);
    bool destroyed_ = false;
};

} // namespace vimlo
