#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "ports/desktop.h"
#include "ports/image_decoder.h"
#include "ports/main_thread.h"
#include "shell/channel_store.h"
#include "shell/event_bus.h"
#include "shell/event_emitter.h"
#include "shell/resource_table.h"
#include "shell/service_context.h"
#include "shell/service_registry.h"
#include "shell/startup_record.h"
#include "shell/task_pool.h"
#include "shell/window_host.h"
#include "shell/window_table.h"

namespace vimlo {

// Makes the host services, in registration order, from the parts the host lends them.
using ServiceMaker = std::function<std::vector<std::unique_ptr<Service>>(const ServiceContext&)>;

// The running program: what start-up built, the registered services, the open windows and
// the threads that serve them. Whole from construction: everything it uses is given to it
// and outlives it.
class Host final : public WindowHost {
  public:
    Host(const StartupRecord& record, std::string bridgeKey, std::string osName, EventLoop& loop,
         const Desktop& desktop, const ImageDecoder& imageDecoder,
         const ServiceMaker& makeServices);
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host() = default;

    // Hands each service its settings, in registration order; the first failure ends it.
    Result<void> initialiseServices();

    const AppConfig& config() const override { return record_.config; }
    const std::optional<RgbaImage>& defaultIcon() const override { return record_.defaultIcon; }
    MainThread& mainThread() override { return loop_; }
    std::unique_ptr<PageHost> makePageHost(const WindowSettings& settings, LocalOrigin origin,
                                           std::string postMessageExpression) override;
    std::unique_ptr<WindowEvents> makeWindowEvents(const std::string& label) override;
    void menuActivated(const std::string& itemId) override;
    // Raises the app's run event "exit-requested" with `code`, lets the pages that listen
    // run their listeners (for `exitGrace` at most), then ends the loop with `code`, 0 when
    // none: nothing keeps the program running. Later requests change nothing.
    void predefinedActionChosen(const std::string& windowLabel, PredefinedAction action) override;
    void requestExit(std::optional<int> code) override;
    // Forgets a destroyed window; the program ends (exit requested, code none) when none is
    // left.
    void windowDestroyed(const std::string& label) override;
    Result<void> adoptWindow(std::unique_ptr<OpenWindow> window, const WindowSettings& settings,
                             const LocalOrigin& origin) override;

  private:
    // Hands an event to the listening pages (all of them when `to` is none).
    void emit(std::string_view event, const nlohmann::json& payload,
              const std::optional<EventTarget>& to = std::nullopt);
    EventEmitter emitter();
    // The scripts the registered services bring, in registration order.
    std::vector<std::string> serviceScripts() const;

    // Given, and outliving the host. The loop in particular: the task pool's workers,
    // joined when the host goes, may still post their answers to it.
    const StartupRecord& record_;
    const std::string bridgeKey_;
    const std::string osName_;
    const std::string invokeScript_;
    EventLoop& loop_;
    const Desktop& desktop_;
    const ImageDecoder& imageDecoder_;

    // Owned; they go in the reverse of this order. The windows go first: their page hosts
    // reach the services, the bus, the task pool and the resources, and let go of their
    // pages' resources as they close. The services go last, after all they were lent.
    ServiceRegistry services_;
    ChannelStore channels_;
    EventBus events_;
    TaskPool tasks_;
    ResourceTable resources_;
    WindowTable windows_;

    bool exitRequested_ = false;
};

// How long the pages' exit listeners may take before the program ends anyway.
inline constexpr std::chrono::milliseconds exitGrace{2000};

} // namespace vimlo
