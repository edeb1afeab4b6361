#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "access/access_list.h"
#include "services/built_in_services.h"
#include "shell/app_state.h"

namespace vimlo {

// The program's services on a real AppState, without windows: calls go straight to a
// service as the bridge router hands them over.
struct ServicesFixture {
    ServicesFixture()
        : record{buildAppConfig().value(),
                 ContentStore({}),
                 std::nullopt,
                 compiledAccessList(),
                 {}},
          app(record, "key", "", "linux") {
        for (auto& service : builtInServices(app)) {
            app.services.add(std::move(service));
        }
    }

    CallResult call(std::string_view command, CallPayload payload,
                    const std::string& webview = "main") {
        const std::size_t bar = command.find('|');
        Service* service = app.services.find(command.substr(0, bar));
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

    StartupRecord record;
    AppState app;
};

} // namespace vimlo
