#include "shell/page_scripts.h"

#include <nlohmann/json.hpp>

#include "access/bridge_names.h"
#include "vimlo_page_scripts_js.h"

namespace vimlo {

std::string renderTemplate(std::string_view text,
                           const std::vector<std::pair<std::string_view, std::string>>& values) {
    std::string out(text);
    for (const auto& [name, value] : values) {
        const std::string placeholder = "__TEMPLATE_" + std::string(name) + "__";
        for (std::size_t at = out.find(placeholder); at != std::string::npos;
             at = out.find(placeholder, at + value.size())) {
            out.replace(at, placeholder.size(), value);
        }
    }
    return out;
}

std::string jsLiteral(std::string_view text) {
    // U+2028 and U+2029 are escaped too by dump() with ensure_ascii; plain JSON would allow
    // them raw, which older script engines read as line breaks.
    return nlohmann::json(std::string(text)).dump(-1, ' ', true);
}

std::string renderInvokeScript(std::string_view osName, std::string_view bridgeKey) {
    return renderTemplate(embedded::invokeJs,
                          {{"os_name", jsLiteral(osName)},
                           {"fetch_channel_data_command", jsLiteral(channelFetchCommand)},
                           {"invoke_key", jsLiteral(bridgeKey)}});
}

std::vector<std::string> documentStartScripts(const DocumentScriptInputs& inputs) {
    const bool schemePerName = inputs.origin.style == OriginStyle::CustomScheme;
    std::vector<std::string> scripts;
    scripts.push_back(renderTemplate(embedded::messageChannelJs,
                                     {{"post_message", inputs.postMessageExpression}}));
    scripts.emplace_back(embedded::shellFlagJs);
    scripts.push_back(inputs.invokeScript);
    scripts.push_back(
        renderTemplate(embedded::metadataJs, {{"window_label", jsLiteral(inputs.windowLabel)},
                                              {"webview_label", jsLiteral(inputs.webviewLabel)}}));

    std::string bundle = "(function () {\n";
    if (inputs.config.freezeObjectPrototype) {
        bundle += embedded::freezePrototypeJs;
    }
    bundle +=
        renderTemplate(embedded::patternJs,
                       {{"pattern", nlohmann::json{{"pattern", inputs.config.pattern}}.dump()}});
    bundle +=
        renderTemplate(embedded::transportJs,
                       {{"bridge_origin", jsLiteral(inputs.origin.originOf(bridgeSchemeName))},
                        {"invoke_key", jsLiteral(inputs.bridgeKey)}});
    // The engine behind custom schemes (WebKitGTK) ends the program when the host asks it
    // for a request body that holds a Blob or a stream; WebView2 hands over any body, so
    // its pages keep the engine's own functions everywhere.
    if (inputs.origin.style == OriginStyle::CustomScheme) {
        bundle += renderTemplate(
            embedded::bridgeBodiesJs,
            {{"local_origin", jsLiteral(inputs.origin.windowOrigin())},
             {"bridge_origin", jsLiteral(inputs.origin.originOf(bridgeSchemeName))}});
    }
    bundle += renderTemplate(embedded::coreJs,
                             {{"os_name", jsLiteral(inputs.osName)},
                              {"protocol", jsLiteral(inputs.origin.https ? "https" : "http")},
                              {"scheme_per_name", schemePerName ? "true" : "false"}});
    bundle += embedded::eventRegistryJs;
    bundle += "})();\n";
    scripts.push_back(std::move(bundle));

    for (const std::string& script : inputs.serviceScripts) {
        if (!script.empty()) {
            scripts.push_back(script);
        }
    }
    return scripts;
}

} // namespace vimlo
