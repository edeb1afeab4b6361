/*
 * Lets pages listen for events, stop listening and emit events with a JSON payload. Registration
 * and removal go to the shared event bus, while emitting goes through the emitter function given
 * to the constructor. When a listener is removed, the bus hands it back and its page is told by
 * script to release the callback.
 */
#include "services/service_factories.h"

#include "services/event_args.h"
#include "services/service_args.h"
#include "vimlo_service_scripts_js.h"

namespace vimlo {
namespace {

// Listeners that pages register with a page callback, and events that pages emit to
// each other; the host's own events go through the same bus.
class EventService final : public CommandTableService {
  public:
    EventService(EventBus& events, EventEmitter emit, const WindowTable& windows)
        : events_(events), emit_(std::move(emit)), windows_(windows) {
        add("listen", [this](const Call& call) {
            const nlohmann::json& args = jsonArgs(call);
            std::string event = eventNameArg(args);
            EventTarget target = eventTargetArg(args);
            const std::uint32_t handler = requiredUnsigned(args, "handler");
            // The listener is filed under the calling webview's label, the same label that
            // unlisten passes to the bus later.
            return CallResult::success(
                events_.listen(std::move(event), std::move(target), call.webviewLabel, handler));
        });
        add("unlisten", [this](const Call& call) {
            const nlohmann::json& args = jsonArgs(call);
            const std::string event = eventNameArg(args);
            const std::uint32_t id = requiredUnsigned(args, "eventId");
            // An unknown id is not an error here: the call still succeeds with null, unlike
            // remove_listener in the app service, which throws.
            if (const auto removed = events_.unlisten(event, id, call.webviewLabel)) {
                releaseCallback(*removed);
            }
            return CallResult::success(nullptr);
        });
        add("emit", [this](const Call& call) {
            const nlohmann::json& args = jsonArgs(call);
            // No target is passed at all, even if the page sent one; emit_to is the command that
            // reads it.
            emit_(eventNameArg(args), payloadOf(args), std::nullopt);
            return CallResult::success(nullptr);
        });
        add("emit_to", [this](const Call& call) {
            const nlohmann::json& args = jsonArgs(call);
            const std::string event = eventNameArg(args);
            // This check has to come first because eventTargetArg turns an absent target into Any,
            // which would make a forgotten target address everyone.
            if (!findArg(args, "target")) {
                throw invalidArgument("target", "a value is required");
            }
            emit_(event, payloadOf(args), eventTargetArg(args));
            return CallResult::success(nullptr);
        });
    }

    std::string_view name() const override { return "event"; }
    std::string pageScript() const override { return std::string(embedded::eventJs); }

  private:
    // A missing payload becomes JSON null, so emitting without one is allowed.
    static nlohmann::json payloadOf(const nlohmann::json& args) {
        const auto found = args.find("payload");
        return found == args.end() ? nlohmann::json() : *found;
    }

    // The webview may already be gone, in which case there is no page left to run the script in.
    void releaseCallback(const EventListener& listener) {
        if (Webview* webview = windows_.findWebview(listener.webviewLabel)) {
            webview->evaluateScript(releaseListenerScript(listener));
        }
    }

    // The bus and the window table are borrowed and must outlive the service; the emitter is held
    // by value.
    EventBus& events_;
    EventEmitter emit_;
    const WindowTable& windows_;
};

} // namespace

std::unique_ptr<Service> makeEventService(EventBus& events, EventEmitter emit,
                                          const WindowTable& windows) {
    return std::make_unique<EventService>(events, std::move(emit), windows);
}

} // namespace vimlo
