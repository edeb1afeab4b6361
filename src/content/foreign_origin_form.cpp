/*
 * Finds addresses that mean one of the host's schemes but differ from the origin served for it.
 * namesScheme matches loosely, then the first scheme matched is compared strictly with its parsed
 * origin.
 */
#include "content/foreign_origin_form.h"

#include <string>

#include "http/url.h"

namespace vimlo {
namespace {

std::string_view withoutTrailingDots(std::string_view host) {
    while (host.ends_with('.')) {
        host.remove_suffix(1);
    }
    return host;
}

bool namesScheme(const Url& url, const LocalOrigin& origin, std::string_view schemeName) {
    if (origin.style == OriginStyle::CustomScheme) {
        return url.scheme == schemeName;
    }
    return withoutTrailingDots(url.host) == std::string(schemeName) + ".localhost";
}

} // namespace

bool isForeignFormOfHostOrigin(std::string_view address, const LocalOrigin& origin) {
    const auto url = parseAbsoluteUrl(address);
    if (!url) {
        return false;
    }
    for (const std::string_view scheme : hostSchemeNames) {
        if (namesScheme(*url, origin, scheme)) {
            const auto served = parseAbsoluteUrl(origin.originOf(scheme));
            // An origin that does not parse cannot be matched, so the address then counts as
            // foreign.
            return url->hasUserinfo || !served || !sameOrigin(*url, *served);
        }
    }
    return false;
}

} // namespace vimlo
