/*
 * Keeps the pages' event listeners and turns an emitted event into scripts, one per matching
 * listener. It runs none of them: emit() returns label and script pairs, and the caller finds the
 * web views and evaluates them. One mutex guards the listener list and the id counter, so
 * registration, removal and emission each see a consistent list.
 */
#include "shell/event_bus.h"

#include <algorithm>

#include "shell/service.h"

namespace vimlo {
namespace {

// The match works the same in both directions. An event to Window "main" reaches listeners of kind
// Any, AnyLabel "main" and Window "main", but not Webview "main", since two specific kinds must be
// equal as well as their labels.
bool targetMatches(const EventTarget& listener, const EventTarget& to) {
    using Kind = EventTarget::Kind;
    if (listener.kind == Kind::Any || to.kind == Kind::Any) {
        return true;
    }
    if (to.kind == Kind::AnyLabel || listener.kind == Kind::AnyLabel) {
        return listener.label == to.label;
    }
    return listener.kind == to.kind && listener.label == to.label;
}

// JSON with everything outside ASCII escaped: U+2028 and U+2029 stay out of the script.
std::string scriptLiteral(const nlohmann::json& value) {
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default handler would throw
    // and lose the event.
    return value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

} // namespace

bool isValidEventName(std::string_view event) {
    return !event.empty() && std::all_of(event.begin(), event.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '/' || c == ':' || c == '_';
    });
}

// Frees the page callback by its handler number, not by the listener id that the bus gave out.
std::string releaseListenerScript(const EventListener& listener) {
    return "window.__CASEMENT_INTERNALS__.events.release(" + std::to_string(listener.handler) +
           ");";
}

std::uint32_t EventBus::listen(std::string event, EventTarget target, std::string webviewLabel,
                               std::uint32_t handler) {
    std::lock_guard lock(mutex_);
    // Counted under the same lock as the insertion below, so two simultaneous registrations cannot
    // both take the last place.
    const auto held =
        std::count_if(listeners_.begin(), listeners_.end(), [&](const EventListener& listener) {
            return listener.webviewLabel == webviewLabel;
        });
    if (static_cast<std::size_t>(held) >= maxListenersPerWebview) {
        throw CallError{"a web view's pages may hold " + std::to_string(maxListenersPerWebview) +
                        " event listeners at once; remove some first"};
    }
    // Ids skip 0 when the counter wraps: after 4294967295 it yields 0, and the next value, 1, is
    // used instead.
    std::uint32_t id = nextId_++;
    if (id == 0) {
        id = nextId_++;
    }
    listeners_.push_back(
        {id, std::move(event), std::move(target), std::move(webviewLabel), handler});
    return id;
}

std::optional<EventListener> EventBus::unlisten(std::string_view event, std::uint32_t id,
                                                std::string_view webviewLabel) {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(listeners_.begin(), listeners_.end(), [&](const auto& l) {
        // The id alone would identify the listener, but the label must match too, so a page cannot
        // remove one that belongs to another web view.
        return l.id == id && l.event == event && l.webviewLabel == webviewLabel;
    });
    if (found == listeners_.end()) {
        return std::nullopt;
    }
    EventListener removed = std::move(*found);
    listeners_.erase(found);
    return removed;
}

void EventBus::forgetWebview(std::string_view webviewLabel) {
    std::lock_guard lock(mutex_);
    std::erase_if(listeners_,
                  [&](const EventListener& l) { return l.webviewLabel == webviewLabel; });
}

std::vector<EventDelivery> EventBus::emit(std::string_view event, const nlohmann::json& payload,
                                          const std::optional<EventTarget>& to) const {
    std::lock_guard lock(mutex_);
    std::vector<EventDelivery> deliveries;
    for (const EventListener& listener : listeners_) {
        // Without a target the listener's own target is ignored and the event name alone decides.
        if (listener.event != event || (to && !targetMatches(listener.target, *to))) {
            continue;
        }
        const nlohmann::json message = {
            {"event", listener.event}, {"id", listener.id}, {"payload", payload}};
        deliveries.push_back(
            {listener.webviewLabel, "window.__CASEMENT_INTERNALS__.events.dispatch(" +
                                        std::to_string(listener.handler) + ", " +
                                        scriptLiteral(message) + ");"});
    }
    return deliveries;
}

} // namespace vimlo
