/*
 * Maps a path's extension to a content type through a small fixed table, with HTML as the
 * fallback.
 */
#include "content/mime_type.h"

#include <utility>

namespace vimlo {

std::string_view mimeTypeForExtension(std::string_view path) {
    static constexpr std::pair<std::string_view, std::string_view> types[] = {
        {"bin", "application/octet-stream"},
        {"css", "text/css"},
        {"less", "text/css"},
        {"sass", "text/css"},
        {"styl", "text/css"},
        {"csv", "text/csv"},
        {"html", "text/html"},
        {"ico", "image/vnd.microsoft.icon"},
        {"js", "text/javascript"},
        {"mjs", "text/javascript"},
        {"json", "application/json"},
        {"jsonld", "application/ld+json"},
        {"mp4", "video/mp4"},
        {"rtf", "application/rtf"},
        {"svg", "image/svg+xml"},
        {"txt", "text/plain"},
    };
    // "a/app.min.js" gives "js", and a path ending in "." gives an empty extension, which falls
    // through to the default.
    const std::size_t dot = path.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
    for (const auto& [known, type] : types) {
        // The comparison is case-sensitive: "site.css" gives "text/css", but "site.CSS" gives
        // "text/html".
        if (known == extension) {
            return type;
        }
    }
    return "text/html";
}

} // namespace vimlo
