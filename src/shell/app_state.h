#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ports/desktop.h"
#include "ports/image_decoder.h"
#include "ports/main_thread.h"
#include "shell/channel_store.h"
#include "shell/event_bus.h"
#include "shell/page_host.h"
#include "shell/resource_table.h"
#include "shell/service_registry.h"
#include "shell/startup_record.h"
#include "shell/task_pool.h"
#include "shell/window_events.h"
#include "shell/window_table.h"

namespace vimlo {

// The running application: what start-up built, the registered services, the open
// windows and the threads that serve them.
struct AppState {
    AppState(const StartupRecord& startup, std::string key, std::string invoke, std::string os)
        : record(startup), bridgeKey(std::move(key)), invokeScript(std::move(invoke)),
          osName(std::move(os)) {}

    const StartupRecord& record;
    std::string bridgeKey;
    std::string invokeScript;
    std::string osName;
    EventLoop* loop = nullptr;
    ServiceRegistry services;
    ChannelStore channels;
    EventBus events;
    TaskPool tasks;
    // Before the windows: their page hosts let go of their pages' resources as they close.
    ResourceTable resources;
    WindowTable windows;
    // What the platform lends the services, from start-up on.
    const Desktop* desktop = nullptr;
    const ImageDecoder* imageDecoder = nullptr;
    std::vector<std::string> arguments; // captured, never interpreted

    // The scripts the registered services bring, in registration order.
    std::vector<std::string> serviceScripts() const;
    // The page host of the window's web view; `postMessageExpression` is how a page reaches
    // the engine's message channel.
    std::unique_ptr<PageHost> makePageHost(const WindowSettings& settings, LocalOrigin origin,
                                           std::string postMessageExpression);
    // The page events of the window labelled `label`.
    std::unique_ptr<WindowEvents> makeWindowEvents(const std::string& label);
    // Hands an event to the listening pages (all of them when `to` is none).
    void emit(std::string_view event, const nlohmann::json& payload,
              const std::optional<EventTarget>& to = std::nullopt);
    // Forgets a destroyed window; the program ends (exit requested, code none) when none is
    // left.
    void windowDestroyed(const std::string& label);
    // Raises the app's run event "exit-requested" with `code`, lets the pages that listen
    // run their listeners (for `exitGrace` at most), then ends the loop with `code`, 0 when
    // none: nothing keeps the program running. Later requests change nothing.
    void requestExit(std::optional<int> code);

  private:
    EventEmitter emitter();

    bool exitRequested_ = false;
};

// The name under which the event bus carries an app run event ("exit-requested").
std::string runEventName(std::string_view event);

// How long the pages' exit listeners may take before the program ends anyway.
inline constexpr std::chrono::milliseconds exitGrace{2000};

} // namespace vimlo
