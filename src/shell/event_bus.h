#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vimlo {

// Whom an event is for: everyone, whatever carries a label, or one window or web view.
struct EventTarget {
    enum class Kind { Any, AnyLabel, Window, Webview };
    Kind kind = Kind::Any;
    std::string label;

    bool operator==(const EventTarget&) const = default;
};

// A listener a page registered: the event it waits for, the target it listens as, the
// web view it lives in and the page callback (a transformCallback id) that receives the
// events.
struct EventListener {
    std::uint32_t id = 0;
    std::string event;
    EventTarget target;
    std::string webviewLabel;
    std::uint32_t handler = 0;
};

// One delivery: the script to run in a web view.
struct EventDelivery {
    std::string webviewLabel;
    std::string script;
};

// Listeners per event, and the scripts that hand an emitted event to the pages. The
// scripts call the listener's page callback directly, so a page needs nothing but the
// callback it registered with transformCallback.
class EventBus {
  public:
    // The listeners one web view's page may hold at once; they go with the page.
    static constexpr std::size_t maxListenersPerWebview = 4096;

    // Adds a listener of a page of `webviewLabel`; throws CallError when that web view
    // already holds the most it may.
    std::uint32_t listen(std::string event, EventTarget target, std::string webviewLabel,
                         std::uint32_t handler);
    // Removes a listener of the given web view; returns it so that its page callback can
    // be freed, or nullopt when there is none.
    std::optional<EventListener> unlisten(std::string_view event, std::uint32_t id,
                                          std::string_view webviewLabel);
    // Forgets every listener of a web view whose page is gone or was replaced.
    void forgetWebview(std::string_view webviewLabel);

    // The deliveries of an event: to every listener of it when `to` is none, otherwise to
    // the listeners whose target matches `to` and to those listening as "any".
    std::vector<EventDelivery> emit(std::string_view event, const nlohmann::json& payload,
                                    const std::optional<EventTarget>& to) const;

  private:
    mutable std::mutex mutex_;
    std::uint32_t nextId_ = 1;
    std::vector<EventListener> listeners_;
};

// Event names are letters, digits and "-", "/", ":", "_".
bool isValidEventName(std::string_view event);

// The script that frees a listener's page callback once it is removed.
std::string releaseListenerScript(const EventListener& listener);

} // namespace vimlo
