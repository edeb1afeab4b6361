#include "access/page_origin.h"

#include "http/url.h"

namespace vimlo {
namespace {

bool sameSchemeAndHost(const Url& page, const std::string& originText) {
    const auto origin = parseAbsoluteUrl(originText);
    return origin && origin->scheme == page.scheme && origin->host == page.host;
}

} // namespace

PageOrigin classifyPageOrigin(std::string_view pageUrl, const LocalOrigin& origin,
                              std::string_view applicationUrl) {
    const auto page = parseAbsoluteUrl(pageUrl);
    if (!page) {
        return PageOrigin::Remote;
    }
    // The local origin in the page's own form: https for an https page, http otherwise.
    LocalOrigin pageForm = origin;
    pageForm.https = page->scheme == "https";

    if (sameSchemeAndHost(*page, pageForm.windowOrigin())) {
        return PageOrigin::Local;
    }
    if (const auto application = parseAbsoluteUrl(applicationUrl);
        application && application->scheme == page->scheme && application->host == page->host &&
        application->effectivePort() == page->effectivePort()) {
        return PageOrigin::Local;
    }
    // http://ipc.localhost on Windows, ipc://localhost on Linux: the origins of the
    // schemes the host serves.
    for (const std::string_view scheme : {contentSchemeName, bridgeSchemeName}) {
        if (sameSchemeAndHost(*page, pageForm.originOf(scheme))) {
            return PageOrigin::Local;
        }
    }
    return PageOrigin::Remote;
}

} // namespace vimlo
