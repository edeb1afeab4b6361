/*
 * Turns the configured header settings into a header list. renderExtraHeaders walks a fixed table
 * of names and settings, and render picks the text form by the type each setting holds, handing
 * lists and maps to the matching joined overload.
 */
#include "content/extra_headers.h"

#include <type_traits>
#include <utility>

namespace vimlo {
namespace {

// {"GET", "POST"} gives "GET, POST"; an empty list gives an empty text.
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text.append(i == 0 ? "" : ", ").append(items[i]);
    }
    return text;
}

// {"camera": "()", "fullscreen": "*"} gives "camera (); fullscreen *". The order comes from
// std::map, so it does not depend on how the entries were inserted.
std::string joined(const std::map<std::string, std::string>& entries) {
    std::string text;
    bool first = true;
    for (const auto& [key, value] : entries) {
        text.append(first ? "" : "; ").append(key).append(" ").append(value);
        first = false;
    }
    return text;
}

std::string render(const HeaderSetting& setting) {
    return std::visit(
        [](const auto& value) -> std::string {
            // This must be "if constexpr": neither joined overload takes a plain string, so the
            // other branch would not compile for that type.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                return value;
            } else {
                return joined(value);
            }
        },
        setting);
}

} // namespace

HeaderList renderExtraHeaders(const ResponseHeaders& settings) {
    // The rows refer to the caller's settings without copying them, and their order is the order
    // of the headers in the result.
    const std::pair<std::string_view, const std::optional<HeaderSetting>&> ordered[] = {
        {"Access-Control-Allow-Credentials", settings.accessControlAllowCredentials},
        {"Access-Control-Allow-Headers", settings.accessControlAllowHeaders},
        {"Access-Control-Allow-Methods", settings.accessControlAllowMethods},
        {"Access-Control-Expose-Headers", settings.accessControlExposeHeaders},
        {"Access-Control-Max-Age", settings.accessControlMaxAge},
        {"Cross-Origin-Embedder-Policy", settings.crossOriginEmbedderPolicy},
        {"Cross-Origin-Opener-Policy", settings.crossOriginOpenerPolicy},
        {"Cross-Origin-Resource-Policy", settings.crossOriginResourcePolicy},
        {"Permissions-Policy", settings.permissionsPolicy},
        {"Service-Worker-Allowed", settings.serviceWorkerAllowed},
        {"Timing-Allow-Origin", settings.timingAllowOrigin},
        {"X-Content-Type-Options", settings.xContentTypeOptions},
        {customHeaderName, settings.custom},
    };
    HeaderList headers;
    for (const auto& [name, setting] : ordered) {
        // An unset setting adds no header, but one set to an empty text or list still adds a
        // header with an empty value.
        if (setting) {
            headers.push_back({std::string(name), render(*setting)});
        }
    }
    return headers;
}

} // namespace vimlo
