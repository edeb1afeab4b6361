/*
 * Reports the state of windows, monitors and the cursor to pages as JSON. Commands about one
 * window are registered through query(), which finds the window on each call and passes it to a
 * small reader; the others are added directly and need no window. Monitor commands take a fresh
 * list from the desktop, choose an index into it and convert that entry, or answer null when there
 * is none.
 */
#include "services/service_factories.h"

#include "services/service_args.h"
#include "vimlo_service_scripts_js.h"

namespace vimlo {
namespace {

nlohmann::json toJson(PhysicalPosition position) {
    return {{"x", position.x}, {"y", position.y}};
}
nlohmann::json toJson(PhysicalSize size) {
    return {{"width", size.width}, {"height", size.height}};
}
nlohmann::json rectPosition(const PixelRect& rect) {
    return {{"x", rect.x}, {"y", rect.y}};
}
nlohmann::json rectSize(const PixelRect& rect) {
    return {{"width", rect.width}, {"height", rect.height}};
}

nlohmann::json toJson(const MonitorInfo& monitor) {
    // A monitor without a name is reported with a null name, not an empty string.
    return {{"name", monitor.name ? nlohmann::json(*monitor.name) : nlohmann::json()},
            {"position", rectPosition(monitor.bounds)},
            {"size", rectSize(monitor.bounds)},
            {"workArea",
             {{"position", rectPosition(monitor.workArea)}, {"size", rectSize(monitor.workArea)}}},
            {"scaleFactor", monitor.scaleFactor}};
}

// The index must have been worked out for this same list, as it is used without a bounds check. No
// index gives null.
nlohmann::json monitorOrNull(const std::vector<MonitorInfo>& monitors,
                             std::optional<std::size_t> index) {
    return index ? toJson(monitors[*index]) : nlohmann::json();
}

// The native window behind the live values; answers for the window named by the "label"
// argument, or for the calling window.
class WindowService final : public CommandTableService {
  public:
    WindowService(const WindowTable& windows, const Desktop& desktop)
        : windows_(windows), desktop_(desktop) {
        add("get_all_windows", [this](const Call&) {
            // An array from the start, so that with no entries the page gets [] and not null.
            nlohmann::json labels = nlohmann::json::array();
            for (const auto& open : windows_.all()) {
                labels.push_back(open->window().label());
            }
            return CallResult::success(labels);
        });
        // The readers below run anew on each call, so pages get the window's state at that moment
        // and nothing is cached here.
        query("scale_factor", [](Window& w) { return nlohmann::json(w.scaleFactor()); });
        query("inner_position", [](Window& w) { return toJson(w.innerPosition()); });
        query("outer_position", [](Window& w) { return toJson(w.outerPosition()); });
        query("inner_size", [](Window& w) { return toJson(w.innerSize()); });
        query("outer_size", [](Window& w) { return toJson(w.outerSize()); });
        query("is_fullscreen", [](Window& w) { return nlohmann::json(w.isFullscreen()); });
        query("is_minimized", [](Window& w) { return nlohmann::json(w.isMinimized()); });
        query("is_maximized", [](Window& w) { return nlohmann::json(w.isMaximized()); });
        query("is_focused", [](Window& w) { return nlohmann::json(w.isFocused()); });
        query("is_visible", [](Window& w) { return nlohmann::json(w.isVisible()); });
        query("is_decorated", [](Window& w) { return nlohmann::json(w.isDecorated()); });
        query("is_resizable", [](Window& w) { return nlohmann::json(w.isResizable()); });
        query("is_maximizable", [](Window& w) { return nlohmann::json(w.isMaximizable()); });
        query("is_minimizable", [](Window& w) { return nlohmann::json(w.isMinimizable()); });
        query("is_closable", [](Window& w) { return nlohmann::json(w.isClosable()); });
        query("is_enabled", [](Window& w) { return nlohmann::json(w.isEnabled()); });
        query("is_always_on_top", [](Window& w) { return nlohmann::json(w.isAlwaysOnTop()); });
        query("title", [](Window& w) { return nlohmann::json(w.title()); });
        query("theme", [](Window& w) { return nlohmann::json(w.theme()); });
        // Unlike the readers around it, this one changes the window; it goes through query() for
        // the same label lookup and answers null.
        query("internal_toggle_maximize", [](Window& w) {
            w.toggleMaximize();
            return nlohmann::json();
        });
        // This platform has no activities or scenes.
        query("activity_name", [](Window&) { return nlohmann::json(); });
        // Still goes through query(), so an unknown label is an error here too, not null.
        query("scene_identifier", [](Window&) { return nlohmann::json(); });

        query("current_monitor", [this](Window& w) {
            // Taken once and used for both the choice and the conversion: a second call could
            // return a changed list that the index no longer fits.
            const auto monitors = desktop_.monitors();
            const PhysicalPosition at = w.outerPosition();
            const PhysicalSize size = w.outerSize();
            // Corner plus width and height, not two corners: a window at (100, 50) measuring 800
            // by 600 gives {100, 50, 800, 600}.
            const PixelRect frame{at.x, at.y, std::int32_t(size.width), std::int32_t(size.height)};
            return monitorOrNull(monitors, monitorFor(monitors, frame));
        });
        add("primary_monitor", [this](const Call&) {
            const auto monitors = desktop_.monitors();
            // The index comes from a separate call to the desktop, so it has to count monitors in
            // the same order as the list taken just before.
            return CallResult::success(monitorOrNull(monitors, desktop_.primaryMonitor()));
        });
        add("monitor_from_point", [this](const Call& call) {
            const nlohmann::json& args = jsonArgs(call);
            // Signed, because monitors left of or above the primary one have negative coordinates.
            // Braces evaluate from left to right, so when both values are missing the error names
            // x.
            const PhysicalPosition point{requiredSigned(args, "x"), requiredSigned(args, "y")};
            const auto monitors = desktop_.monitors();
            // A point on no monitor is not an error: without an index the page gets null.
            return CallResult::success(monitorOrNull(monitors, monitorAt(monitors, point)));
        });
        add("available_monitors", [this](const Call&) {
            nlohmann::json list = nlohmann::json::array();
            for (const MonitorInfo& monitor : desktop_.monitors()) {
                list.push_back(toJson(monitor));
            }
            return CallResult::success(list);
        });
        add("cursor_position",
            [this](const Call&) { return CallResult::success(toJson(desktop_.cursorPosition())); });
    }

    std::string_view name() const override { return "window"; }
    // AppState::serviceScripts() gathers this text with that of the other services for each page
    // host.
    std::string pageScript() const override { return std::string(embedded::windowJs); }

  private:
    // Registers a command that runs read on one window. Failures to find the window are handled
    // here, so a reader can count on having one.
    void query(std::string_view command, std::function<nlohmann::json(Window&)> read) {
        // The reader is moved into the command because it has to live on after this function
        // returns. The command also holds this, so it must not be run once the service is gone.
        add(command, [this, read = std::move(read)](const Call& call) {
            // Falls back to the label of the calling window, where the web view service uses that
            // of the calling web view.
            const std::string label = optionalText(call, "label").value_or(call.windowLabel);
            OpenWindow* open = windows_.find(label);
            if (!open) {
                throw invalidArgument("label", "no window labelled \"" + label + "\"");
            }
            return CallResult::success(read(open->window()));
        });
    }

    const WindowTable& windows_;
    const Desktop& desktop_;
};

} // namespace

std::unique_ptr<Service> makeWindowService(const WindowTable& windows, const Desktop& desktop) {
    return std::make_unique<WindowService>(windows, desktop);
}

} // namespace vimlo
