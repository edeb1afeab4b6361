/*
 * Ties engine addresses to the host's schemes. All three public functions build on schemePrefix,
 * so the filter pattern, the routing and the rewriting agree on what an address of a scheme starts
 * with.
 */
#include "content/scheme_routing.h"

namespace vimlo {
namespace {

// The text an engine address of the scheme starts with.
std::string schemePrefix(const LocalOrigin& origin, std::string_view schemeName) {
    if (origin.style == OriginStyle::CustomScheme) {
        return std::string(schemeName) + "://";
    }
    return std::string(origin.https ? "https" : "http") + "://" + std::string(schemeName) + ".";
}

} // namespace

std::string requestFilterPattern(const LocalOrigin& origin, std::string_view schemeName) {
    return schemePrefix(origin, schemeName) + "*";
}

// The first matching name wins, and the result is a view of the caller's own name, valid as long
// as that text is.
std::optional<std::string_view> routeScheme(std::string_view address, const LocalOrigin& origin,
                                            std::span<const std::string_view> schemeNames) {
    for (const std::string_view name : schemeNames) {
        if (address.starts_with(schemePrefix(origin, name))) {
            return name;
        }
    }
    return std::nullopt;
}

std::string rewriteForHandler(std::string_view address, const LocalOrigin& origin,
                              std::string_view schemeName) {
    const std::string prefix = schemePrefix(origin, schemeName);
    const std::string replacement = std::string(schemeName) + "://";
    std::string rewritten;
    std::size_t from = 0;
    for (std::size_t at = address.find(prefix); at != std::string_view::npos;
         at = address.find(prefix, from)) {
        rewritten.append(address.substr(from, at - from)).append(replacement);
        // The search goes on in the source text after the match, so replaced text is never scanned
        // again.
        from = at + prefix.size();
    }
    rewritten.append(address.substr(from));
    return rewritten;
}

} // namespace vimlo
