#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/app_config.h"
#include "content/local_origin.h"

namespace vimlo {

// Fills "__TEMPLATE_<name>__" placeholders. Values are inserted as given, so callers pass
// JavaScript literals (see jsLiteral) for anything that is data.
std::string renderTemplate(std::string_view text,
                           const std::vector<std::pair<std::string_view, std::string>>& values);

// A JavaScript string literal of `text` (JSON's escaping, safe inside a script).
std::string jsLiteral(std::string_view text);

// The bridge's invocation script, rendered once per run with the operating-system name,
// the channel-fetch command and the bridge key.
std::string renderInvokeScript(std::string_view osName, std::string_view bridgeKey);

struct DocumentScriptInputs {
    const AppConfig& config;
    LocalOrigin origin;
    std::string osName;
    std::string bridgeKey;
    std::string invokeScript;
    // How the platform's message channel is reached from a page.
    std::string postMessageExpression;
    std::string windowLabel;
    std::string webviewLabel;
    // The registered services' page scripts, in registration order.
    std::vector<std::string> serviceScripts;
};

// Every script injected at document start into every frame, in injection order.
std::vector<std::string> documentStartScripts(const DocumentScriptInputs& inputs);

} // namespace vimlo
