/*
 * Ties the running program together: it builds the services, equips new windows with their page
 * hosts, routes events to pages and ends the loop. Services and page hosts get an emitter that
 * leads back to emit(), which asks the bus for scripts and runs them in the open web views. A
 * window enters the table through adoptWindow() and leaves it in a task posted by
 * windowDestroyed(), which may lead to requestExit(). Exit is a one-time sequence that gives
 * listening pages a chance to finish before the loop quits.
 */
#include "shell/host.h"

#include "shell/page_events.h"
#include "shell/page_scripts.h"

namespace vimlo {

// invokeScript_ is rendered from the members, not the moved-from parameters. This relies on
// bridgeKey_ and osName_ being declared before it, as members are initialised in declaration
// order.
Host::Host(const StartupRecord& record, std::string bridgeKey, std::string osName, EventLoop& loop,
           const Desktop& desktop, const ImageDecoder& imageDecoder,
           const ServiceMaker& makeServices)
    : record_(record), bridgeKey_(std::move(bridgeKey)), osName_(std::move(osName)),
      invokeScript_(renderInvokeScript(osName_, bridgeKey_)), loop_(loop), desktop_(desktop),
      imageDecoder_(imageDecoder) {
    const ServiceContext context{record_.config, events_,  emitter(), resources_,
                                 channels_,      windows_, desktop_,  imageDecoder_};
    for (auto& service : makeServices(context)) {
        services_.add(std::move(service));
    }
}

Result<void> Host::initialiseServices() {
    const auto& settings = record_.config.serviceSettings;
    for (const auto& service : services_.all()) {
        const auto found = settings.find(std::string(service->name()));
        // A service with no entry in the configuration is still initialised, with a JSON null.
        if (Result<void> initialised =
                service->initialise(found == settings.end() ? nlohmann::json() : found->second);
            !initialised) {
            return initialised;
        }
    }
    return succeeded();
}

std::vector<std::string> Host::serviceScripts() const {
    std::vector<std::string> scripts;
    for (const auto& service : services_.all()) {
        scripts.push_back(service->pageScript());
    }
    return scripts;
}

std::unique_ptr<PageHost> Host::makePageHost(const WindowSettings& settings, LocalOrigin origin,
                                             std::string postMessageExpression) {
    // The window and its web view share one label, so settings.label is passed twice here and
    // again to the PageHost below.
    DocumentScriptInputs scripts{record_.config, origin,         osName_,
                                 bridgeKey_,     invokeScript_,  std::move(postMessageExpression),
                                 settings.label, settings.label, serviceScripts()};
    PageHostParts parts{
        record_.accessList, bridgeKey_, origin, services_,       events_,
        emitter(),          tasks_,     loop_,  record_.content, record_.config.responseHeaders,
        std::move(scripts)};
    return std::make_unique<PageHost>(std::move(parts), settings.label, settings.label);
}

std::unique_ptr<WindowEvents> Host::makeWindowEvents(const std::string& label) {
    return std::make_unique<WindowEvents>(label, emitter());
}

void Host::menuActivated(const std::string& itemId) {
    emit(page_events::menuEvent, itemId);
}

void Host::predefinedActionChosen(const std::string& windowLabel, PredefinedAction action) {
    if (action == PredefinedAction::Quit) {
        // Quit concerns the whole program and needs no window. Other actions are editing commands
        // for the named window's web view, and are ignored if that window is no longer open.
        requestExit(0);
    } else if (OpenWindow* window = windows_.find(windowLabel)) {
        window->webview().runEditingCommand(action);
    }
}

Result<void> Host::adoptWindow(std::unique_ptr<OpenWindow> window, const WindowSettings& settings,
                               const LocalOrigin& origin) {
    // The one place a window's first page is chosen and loaded, for every system.
    if (const Result<void> loaded = window->webview().navigate(firstPageAddress(settings, origin));
        !loaded) {
        // Not destroyed here, inside the composition root's own call.
        loop_.post([gone = std::shared_ptr<OpenWindow>(std::move(window))] {});
        return Failure{"the first page could not be loaded: " + loaded.error()};
    }
    // Copied before the move below, because the event still needs the label once the table owns
    // the window.
    const std::string label = window->window().label();
    windows_.add(std::move(window));
    emit(page_events::windowCreated, {{"label", label}});
    return succeeded();
}

EventEmitter Host::emitter() {
    return [this](std::string_view event, const nlohmann::json& payload,
                  const std::optional<EventTarget>& to) { emit(event, payload, to); };
}

void Host::emit(std::string_view event, const nlohmann::json& payload,
                const std::optional<EventTarget>& to) {
    // The bus has released its lock by the time these scripts run, so a script that leads back
    // into the bus does not deadlock. Deliveries for web views no longer in the table are skipped.
    for (const EventDelivery& delivery : events_.emit(event, payload, to)) {
        if (Webview* webview = windows_.findWebview(delivery.webviewLabel)) {
            webview->evaluateScript(delivery.script);
        }
    }
}

void Host::windowDestroyed(const std::string& label) {
    // Called from inside the window's own destroy handling: forget it once that returned.
    loop_.post([this, label] {
        if (windows_.remove(label)) {
            requestExit(std::nullopt);
        }
    });
}

void Host::requestExit(std::optional<int> code) {
    if (exitRequested_) {
        return;
    }
    exitRequested_ = true;
    // The loop ends once every listening page ran its listeners, or when the grace is over,
    // whichever comes first; only once.
    struct Ending {
        EventLoop& loop;
        int code;
        // Starting at 1 keeps the count above zero while scripts are being sent. With two
        // listeners it rises to 3; if the first callback ran at once from a start of 0, the loop
        // would quit before the second was sent.
        std::size_t waiting = 1; // the deliveries, and this function until it has sent them
        bool ended = false;
        void end() {
            if (!ended) {
                ended = true;
                loop.quit(code);
            }
        }
        void delivered() {
            if (--waiting == 0) {
                end();
            }
        }
    };
    const auto ending = std::make_shared<Ending>(Ending{loop_, code.value_or(0)});
    // Pages see null when no code was given, which tells that case apart from an explicit 0,
    // though the loop quits with 0 in both.
    const nlohmann::json payload = {{"code", code ? nlohmann::json(*code) : nlohmann::json()}};
    for (const EventDelivery& delivery :
         events_.emit(runEventName("exit-requested"), payload, std::nullopt)) {
        if (Webview* webview = windows_.findWebview(delivery.webviewLabel)) {
            ++ending->waiting;
            webview->evaluateScript(delivery.script, [ending] { ending->delivered(); });
        }
    }
    if (ending->waiting > 1) {
        // The timer and the script callbacks share Ending, which therefore outlives this function.
        // Whichever reaches end() first sets ended, and the other then does nothing.
        loop_.postAfter(exitGrace, [ending] { ending->end(); });
    }
    // Gives up this function's own count. With no listening page it takes the count from 1 to 0
    // and quits the loop straight away.
    ending->delivered();
}

} // namespace vimlo
