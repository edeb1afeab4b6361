/*
 * Builds the parts that serve each window, carries events to the pages and ends the program. The
 * emitters given to page hosts and window events lead back to emit(), which asks the event bus for
 * deliveries and runs each one's script in its web view. A destroyed window is removed in a posted
 * task, which may go on to requestExit(). The loop pointer starts out null and must be set before
 * a page host is made, a window is destroyed or an exit is requested.
 */
#include "shell/app_state.h"

namespace vimlo {

std::vector<std::string> AppState::serviceScripts() const {
    std::vector<std::string> scripts;
    for (const auto& service : services.all()) {
        scripts.push_back(service->pageScript());
    }
    return scripts;
}

std::unique_ptr<PageHost> AppState::makePageHost(const WindowSettings& settings, LocalOrigin origin,
                                                 std::string postMessageExpression) {
    DocumentScriptInputs scripts{record.config,  origin,         osName,
                                 bridgeKey,      invokeScript,   std::move(postMessageExpression),
                                 settings.label, settings.label, serviceScripts()};
    PageHostParts parts{
        record.accessList, bridgeKey, origin, services,       events,
        emitter(),         tasks,     *loop,  record.content, record.config.responseHeaders,
        std::move(scripts)};
    return std::make_unique<PageHost>(std::move(parts), settings.label, settings.label);
}

std::unique_ptr<WindowEvents> AppState::makeWindowEvents(const std::string& label) {
    return std::make_unique<WindowEvents>(label, emitter());
}

EventEmitter AppState::emitter() {
    // Captures this, so an emitter must not be called after the AppState is gone.
    return [this](std::string_view event, const nlohmann::json& payload,
                  const std::optional<EventTarget>& to) { emit(event, payload, to); };
}

void AppState::emit(std::string_view event, const nlohmann::json& payload,
                    const std::optional<EventTarget>& to) {
    for (const EventDelivery& delivery : events.emit(event, payload, to)) {
        // A delivery whose web view is not found is dropped without an error.
        if (Webview* webview = windows.findWebview(delivery.webviewLabel)) {
            webview->evaluateScript(delivery.script);
        }
    }
}

void AppState::windowDestroyed(const std::string& label) {
    // Called from inside the window's own destroy handling: forget it once that returned.
    loop->post([this, label] {
        if (windows.remove(label)) {
            requestExit(std::nullopt);
        }
    });
}

void AppState::requestExit(std::optional<int> code) {
    if (exitRequested_) {
        return;
    }
    // Set before the event goes out, so that a further request made while pages handle it returns
    // at the test above.
    exitRequested_ = true;
    // The loop ends once every listening page ran its listeners, or when the grace is over,
    // whichever comes first; only once.
    struct Ending {
        EventLoop* loop;
        int code;
        std::size_t waiting = 1; // the deliveries, and this function until it has sent them
        bool ended = false;
        void end() {
            if (!ended) {
                ended = true;
                loop->quit(code);
            }
        }
        void delivered() {
            if (--waiting == 0) {
                end();
            }
        }
    };
    // Shared, because the script callbacks and the timer can run after this function has returned.
    const auto ending = std::make_shared<Ending>(Ending{loop, code.value_or(0)});
    const nlohmann::json payload = {{"code", code ? nlohmann::json(*code) : nlohmann::json()}};
    for (const EventDelivery& delivery :
         events.emit(runEventName("exit-requested"), payload, std::nullopt)) {
        if (Webview* webview = windows.findWebview(delivery.webviewLabel)) {
            // Counted before the script is handed over; a callback that ran at once would
            // otherwise bring the count to 0 while other pages are still to be told.
            ++ending->waiting;
            webview->evaluateScript(delivery.script, [ending] { ending->delivered(); });
        }
    }
    if (ending->waiting > 1) {
        // If the pages finish first, the timer still fires, but end() then finds ended set and
        // does nothing.
        loop->postAfter(exitGrace, [ending] { ending->end(); });
    }
    // Gives up this function's own count. With two listening pages the count went from 1 to 3 and
    // drops to 2 here, and the pages' callbacks take it to 0; with none it goes from 1 to 0 and
    // the loop is told to quit at once.
    ending->delivered();
}

std::string runEventName(std::string_view event) {
    return "casement://app/" + std::string(event);
}

} // namespace vimlo
