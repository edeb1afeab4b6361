#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/window_settings.h"
#include "platform/posix/signal_connection.h"
#include "ports/rgba_image.h"
#include "ports/window.h"
#include "shell/window_events.h"
#include "window/gtk/gtk_menu.h"

namespace vimlo {

// The Window port on a top-level GtkWindow it makes from WindowSettings and owns, placed by
// the core's placement rules. (On Windows the native window and its port are two types:
// Win32Window and Win32WindowPort.)
class GtkWindowPort final : public Window {
  public:
    struct Callbacks {
        std::function<void()> destroyed;
        // A page's menu item was activated.
        std::function<void(const MenuEntry&)> menuItem;
        // A predefined item that the window cannot carry out itself (editing, quitting).
        std::function<void(PredefinedAction)> predefined;
    };

    // `events` hears what happens to the window and outlives it.
    GtkWindowPort(const WindowSettings& settings, const std::optional<RgbaImage>& icon,
                  WindowEvents& events, Callbacks callbacks);
    ~GtkWindowPort() override;
    GtkWindowPort(const GtkWindowPort&) = delete;
    GtkWindowPort& operator=(const GtkWindowPort&) = delete;

    GtkWindow* gtkWindow() const { return window_; }
    // Puts the content in and shows the window, with `focus` focused when the settings ask
    // for it.
    void show(GtkWidget* content, GtkWidget* focus);
    // Puts other content in place of the shown one, with `focus` focused.
    void replaceContent(GtkWidget* content, GtkWidget* focus);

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
    bool isDecorated() const override;
    bool isResizable() const override;
    bool isMaximizable() const override { return settings_.maximizable; }
    bool isMinimizable() const override { return settings_.minimizable; }
    bool isClosable() const override;
    bool isEnabled() const override;
    bool isAlwaysOnTop() const override { return state_ & GDK_WINDOW_STATE_ABOVE; }
    std::string theme() const override;
    void setFullscreen(bool fullscreen) override;
    void toggleMaximize() override;
    void minimize() override;
    void requestClose() override;
    void showAbout(const AboutMetadata& about) override;
    void setMenu(std::shared_ptr<MenuEntry> menu) override;
    std::shared_ptr<MenuEntry> menu() const override { return menu_; }
    void refreshMenu() override;
    void popupMenu(std::shared_ptr<MenuEntry> menu, std::optional<PhysicalPosition> at) override;

  private:
    void place(bool frameKnown);
    void onDestroy(GtkWidget*);
    gboolean onStateChanged(GtkWidget*, GdkEventWindowState* event);
    gboolean onMapped(GtkWidget*, GdkEvent*);
    gboolean onConfigure(GtkWidget*, GdkEventConfigure*);
    gboolean onFocusIn(GtkWidget*, GdkEventFocus*);
    gboolean onFocusOut(GtkWidget*, GdkEventFocus*);
    gboolean onDelete(GtkWidget*, GdkEvent*);
    void onScaleChanged(GObject*, GParamSpec*);
    void onThemeChanged(GObject*, GParamSpec*);
    Theme currentTheme() const;

    WindowSettings settings_;
    WindowEvents& events_;
    Callbacks callbacks_;
    GtkWindow* window_ = nullptr;
    // The screen's toolkit settings, which outlive the window; they tell the theme.
    GtkSettings* toolkitSettings_ = nullptr;
    // The menu bar (when there is one) above the content.
    GtkWidget* layout_ = nullptr;
    GtkWidget* menuBar_ = nullptr;
    GtkWidget* content_ = nullptr;
    GtkAccelGroup* accelerators_ = nullptr;
    std::shared_ptr<MenuEntry> menu_;
    MenuActions menuActions_;
    GdkWindowState state_ = GdkWindowState(0);
    bool destroyed_ = false;
    // The window's signals and the toolkit settings' (which outlive the window); ended before
    // the window is destroyed, so that its destruction reports nothing here.
    std::vector<SignalConnection> connections_;
    SignalConnection mapped_;
};

} // namespace vimlo
