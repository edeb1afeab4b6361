#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/app_config.h"
#include "ports/desktop.h"
#include "ports/image_decoder.h"
#include "services/built_in_services.h"
#include "shell/channel_store.h"
#include "shell/event_bus.h"
#include "shell/page_events.h"
#include "shell/resource_table.h"
#include "shell/service_context.h"
#include "shell/service_registry.h"
#include "shell/window_table.h"

namespace vimlo {

// A desktop without monitors, its pointer at the origin.
class EmptyDesktop final : public Desktop {
  public:
    std::vector<MonitorInfo> monitors() const override { return {}; }
    std::optional<std::size_t> primaryMonitor() const override { return std::nullopt; }
    PhysicalPosition cursorPosition() const override { return {}; }
};

// A decoder that gives what the test set, whatever the bytes; it counts its calls.
class FixedImageDecoder final : public ImageDecoder {
  public:
    Result<RgbaImage> decode(std::string_view, ImageFormat) const override {
        ++calls;
        return answer;
    }

    Result<RgbaImage> answer = Failure{"not decoded"};
    mutable int calls = 0;
};

// The program's services on the parts they are lent, without windows: calls go straight to a
// service as the bridge router hands them over, and emitted events reach the bus.
struct ServicesFixture {
    ServicesFixture() {
        for (auto& service : builtInServices(context)) {
            registry.add(std::move(service));
        }
    }

    CallResult call(std::string_view command, CallPayload payload,
                    const std::string& webview = "main") {
        const std::size_t bar = command.find('|');
        Service* service = registry.find(command.substr(0, bar));
        Call call;
        call.command = "plugin:" + std::string(command);
        call.payload = std::move(payload);
        call.windowLabel = webview;
        call.webviewLabel = webview;
        std::optional<CallResult> result;
        Responder respond = [&](CallResult answer) { result = std::move(answer); };
        if (!service || !service->invoke(command.substr(bar + 1), call, respond) || !result) {
            return CallResult::failure("no answer");
        }
        return *result;
    }

    // The JSON result of a call that must succeed.
    nlohmann::json ok(std::string_view command, nlohmann::json args = nlohmann::json::object()) {
        CallResult result = call(command, std::move(args));
        EXPECT_TRUE(result.ok) << command << ": " << std::get<nlohmann::json>(result.value);
        const auto* value = std::get_if<nlohmann::json>(&result.value);
        return value ? *value : nlohmann::json("raw bytes");
    }

    // The error text of a call that must fail.
    std::string error(std::string_view command, nlohmann::json args) {
        CallResult result = call(command, std::move(args));
        EXPECT_FALSE(result.ok) << command << " succeeded with " << args;
        const auto* value = std::get_if<nlohmann::json>(&result.value);
        return value && value->is_string() ? value->get<std::string>() : "";
    }

    AppConfig config = buildAppConfig().value();
    EventBus events;
    ResourceTable resources;
    ChannelStore channels;
    WindowTable windows;
    EmptyDesktop desktop;
    FixedImageDecoder imageDecoder;
    ServiceContext context{config,
                           events,
                           [this](std::string_view event, const nlohmann::json& payload,
                                  const std::optional<EventTarget>& to) {
                               static_cast<void>(events.emit(event, payload, to));
                           },
                           resources,
                           channels,
                           windows,
                           desktop,
                           imageDecoder};
    ServiceRegistry registry;
};

} // namespace vimlo
