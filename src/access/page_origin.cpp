#include "access/page_origin.h"

#include "http/url.h"

namespace vimlo {
namespace {

bool isOrigin(const Url& page, std::string_view originText) {
    const auto origin = parseAbsoluteUrl(originText);
    return origin && sameOrigin(page, *origin);
}

} // namespace

PageOrigin classifyPageOrigin(std::string_view pageUrl, const LocalOrigin& origin,
                              std::string_view applicationUrl) {
    const auto page = parseAbsoluteUrl(pageUrl);
    // Userinfo never belongs to an origin the host serves; an address with it is either a
    // trick or another server's.
    if (!page || page->hasUserinfo) {
        return PageOrigin::Remote;
    }
    // http://casement.localhost and http://ipc.localhost on Windows (https only with the
    // window's https setting), casement://localhost and ipc://localhost on Linux.
    for (const std::string_view scheme : hostSchemeNames) {
        if (isOrigin(*page, origin.originOf(scheme))) {
            return PageOrigin::Local;
        }
    }
    return isOrigin(*page, applicationUrl) ? PageOrigin::Local : PageOrigin::Remote;
}

} // namespace vimlo
