#include "services/service_factories.h"

#include "services/service_args.h"
#include "shell/app_state.h"

namespace vimlo {
namespace {

nlohmann::json toJson(PhysicalPosition position) {
    return {{"x", position.x}, {"y", position.y}};
}
nlohmann::json toJson(PhysicalSize size) {
    return {{"width", size.width}, {"height", size.height}};
}

// The native window behind the live values; answers for the window named by the "label"
// argument, or for the calling window.
class WindowService final : public CommandTableService {
  public:
    explicit WindowService(AppState& app) : app_(app) {
        add("get_all_windows", [this](const Call&) {
            nlohmann::json labels = nlohmann::json::array();
            for (const auto& open : app_.windows.all()) {
                labels.push_back(open->window().label());
            }
            return CallResult::success(labels);
        });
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
        query("title", [](Window& w) { return nlohmann::json(w.title()); });
        query("internal_toggle_maximize", [](Window& w) {
            w.toggleMaximize();
            return nlohmann::json();
        });
    }

    std::string_view name() const override { return "window"; }

  private:
    void query(std::string_view command, std::function<nlohmann::json(Window&)> read) {
        add(command, [this, read = std::move(read)](const Call& call) {
            const std::string label = optionalText(call, "label").value_or(call.windowLabel);
            HostWindow* open = app_.windows.find(label);
            if (!open) {
                return CallResult::failure("window not found: " + label);
            }
            return CallResult::success(read(open->window()));
        });
    }

    AppState& app_;
};

} // namespace

std::unique_ptr<Service> makeWindowService(AppState& app) {
    return std::make_unique<WindowService>(app);
}

} // namespace vimlo
