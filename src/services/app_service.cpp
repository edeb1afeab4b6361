/*
 * Tells a page about the running program and lets it add and remove its own event listeners. The
 * constructor fills the command table with lambdas; those that need the configuration, the event
 * bus or the window table hold references, so these objects must outlive the service. The listener
 * commands check their arguments before they touch the bus, and a removal ends with a script run
 * in the page that held the listener.
 */
#include "services/service_factories.h"

#include "services/event_args.h"
#include "services/service_args.h"
#include "shell/page_events.h"
#include "shell/shell_version.h"

// The packaging sets the bundle type it builds (e.g. "deb"); a plain build has none.
#ifndef VIMLO_BUNDLE_TYPE
#define VIMLO_BUNDLE_TYPE ""
#endif

namespace vimlo {
namespace {

class AppService final : public CommandTableService {
  public:
    AppService(const AppConfig& config, EventBus& events, const WindowTable& windows) {
        add("version", [&config](const Call&) { return CallResult::success(config.version); });
        add("name", [&config](const Call&) { return CallResult::success(config.applicationName); });
        add("identifier",
            [&config](const Call&) { return CallResult::success(config.identifier); });
        add("casement_version", [](const Call&) { return CallResult::success(shellVersion); });
        add("bundle_type", [](const Call&) {
            constexpr std::string_view bundleType = VIMLO_BUNDLE_TYPE;
            // Both branches are JSON values so that the conditional has one type: a page gets null
            // when no bundle type was set, or for example "deb" as a string.
            return CallResult::success(bundleType.empty() ? nlohmann::json()
                                                          : nlohmann::json(bundleType));
        });
        add("supports_multiple_windows", [](const Call&) { return CallResult::success(true); });
        add("register_listener", [&events](const Call& call) {
            const nlohmann::json& args = jsonArgs(call);
            const std::string event = eventNameArg(args);
            const std::uint32_t handler = requiredUnsigned(args, "handler");
            return CallResult::success(
                events.listen(runEventName(event), {}, call.webviewLabel, handler));
        });
        add("remove_listener", [&events, &windows](const Call& call) {
            const nlohmann::json& args = jsonArgs(call);
            const std::string event = eventNameArg(args);
            const std::uint32_t id = requiredUnsigned(args, "id");
            // The name must pass through runEventName here just as in register_listener, or the
            // bus would be asked about a different event. The page's own spelling is kept for the
            // error text.
            const auto removed = events.unlisten(runEventName(event), id, call.webviewLabel);
            if (!removed) {
                throw invalidArgument("id", "no listener " + std::to_string(id) + " for " + event);
            }
            if (Webview* webview = windows.findWebview(removed->webviewLabel)) {
                webview->evaluateScript(releaseListenerScript(*removed));
            }
            return CallResult::success(nullptr);
        });
    }

    std::string_view name() const override { return "app"; }
};

} // namespace

std::unique_ptr<Service> makeAppService(const AppConfig& config, EventBus& events,
                                        const WindowTable& windows) {
    return std::make_unique<AppService>(config, events, windows);
}

} // namespace vimlo
