#include "services/service_factories.h"

#include "services/event_args.h"
#include "services/service_args.h"
#include "shell/app_state.h"
#include "vimlo_page_scripts_js.h"

namespace vimlo {
namespace {

// Listeners that pages register with a page callback, and events that pages emit to
// each other; the host's own events go through the same bus.
class EventService final : public CommandTableService {
  public:
    explicit EventService(AppState& app) : app_(app) {
        add("listen", [this](const Call& call) {
            const nlohmann::json& args = jsonArgs(call);
            std::string event = eventNameArg(args);
            EventTarget target = eventTargetArg(args);
            const std::uint32_t handler = requiredUnsigned(args, "handler");
            return CallResult::success(app_.events.listen(std::move(event), std::move(target),
                                                          call.webviewLabel, handler));
        });
        add("unlisten", [this](const Call& call) {
            const nlohmann::json& args = jsonArgs(call);
            const std::string event = eventNameArg(args);
            const std::uint32_t id = requiredUnsigned(args, "eventId");
            if (const auto removed = app_.events.unlisten(event, id, call.webviewLabel)) {
                releaseCallback(*removed);
            }
            return CallResult::success(nullptr);
        });
        add("emit", [this](const Call& call) {
            const nlohmann::json& args = jsonArgs(call);
            app_.emit(eventNameArg(args), payloadOf(args));
            return CallResult::success(nullptr);
        });
        add("emit_to", [this](const Call& call) {
            const nlohmann::json& args = jsonArgs(call);
            const std::string event = eventNameArg(args);
            if (!findArg(args, "target")) {
                throw invalidArgument("target", "a value is required");
            }
            app_.emit(event, payloadOf(args), eventTargetArg(args));
            return CallResult::success(nullptr);
        });
    }

    std::string_view name() const override { return "event"; }
    std::string pageScript() const override { return std::string(embedded::eventJs); }

  private:
    static nlohmann::json payloadOf(const nlohmann::json& args) {
        const auto found = args.find("payload");
        return found == args.end() ? nlohmann::json() : *found;
    }

    void releaseCallback(const EventListener& listener) {
        if (Webview* webview = app_.windows.findWebview(listener.webviewLabel)) {
            webview->evaluateScript(releaseListenerScript(listener));
        }
    }

    AppState& app_;
};

} // namespace

std::unique_ptr<Service> makeEventService(AppState& app) {
    return std::make_unique<EventService>(app);
}

} // namespace vimlo
