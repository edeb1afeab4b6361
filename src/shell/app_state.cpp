#include "shell/app_state.h"

namespace vimlo {

std::vector<std::string> AppState::serviceScripts() const {
    std::vector<std::string> scripts;
    for (const auto& service : services.all()) {
        scripts.push_back(service->pageScript());
    }
    return scripts;
}

void AppState::emit(std::string_view event, const nlohmann::json& payload,
                    const std::optional<EventTarget>& to) {
    for (const EventDelivery& delivery : events.emit(event, payload, to)) {
        for (const auto& open : windows.all()) {
            if (open->webview().label() == delivery.webviewLabel) {
                open->webview().evaluateScript(delivery.script);
            }
        }
    }
}

void AppState::windowDestroyed(const std::string& label) {
    // Called from inside the window's own destroy handling: forget it once that returned.
    loop->post([this, label] {
        if (windows.remove(label)) {
            loop->quit(0);
        }
    });
}

} // namespace vimlo
