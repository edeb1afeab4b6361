/*
 * Builds the HTML page shown for an address that did not load, by filling an embedded template
 * with translated texts and addresses. The failed address is parsed once for the site name the
 * user reads and once for the address the page probes; one that does not parse is used whole for
 * both. Each value is escaped as it is inserted, so values are prepared as plain text.
 */
#include "conveniences/unreachable_page.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "conveniences/page_text.h"
#include "http/url.h"
#include "vimlo_conveniences_pages.h"

namespace vimlo {
namespace {

std::string authority(const Url& url) {
    return url.port ? url.host + ":" + std::to_string(*url.port) : url.host;
}

// The site as the user knows it: host and port, or the whole address when it has no host.
std::string siteName(const std::string& failedAddress) {
    const std::optional<Url> failed = parseAbsoluteUrl(failedAddress);
    return failed && !failed->host.empty() ? authority(*failed) : failedAddress;
}

// Each placeholder "@NAME@" of the template replaced once by its text, escaped; texts are
// never searched again, so a text holding a placeholder stays as it is.
std::string filled(std::string_view page,
                   const std::vector<std::pair<std::string_view, std::string>>& values) {
    std::string result;
    std::size_t at = 0;
    while (at < page.size()) {
        const std::size_t start = page.find('@', at);
        const std::size_t end = start == std::string_view::npos ? start : page.find('@', start + 1);
        // With no opening or no closing sign left there are no more placeholders, and the
        // remaining text is copied after the loop.
        if (end == std::string_view::npos) {
            break;
        }
        const std::string_view name = page.substr(start + 1, end - start - 1);
        result.append(page.substr(at, start - at));
        bool known = false;
        for (const auto& [placeholder, value] : values) {
            if (placeholder == name) {
                result += escapedMarkup(value);
                known = true;
            }
        }
        // An unknown name may be plain text between two unrelated signs, so the second sign is
        // left to be tried as an opening one: in "a@b @SITE@" the "@b " is kept and SITE is still
        // filled.
        if (!known) {
            result.append(page.substr(start, end - start));
            at = end;
            continue;
        }
        at = end + 1;
    }
    result.append(page.substr(std::min(at, page.size())));
    return result;
}

} // namespace

std::string reconnectProbeAddress(const std::string& failedAddress,
                                  const std::string& serviceHost) {
    const std::optional<Url> failed = parseAbsoluteUrl(failedAddress);
    const std::optional<Url> service = parseAbsoluteUrl("https://" + serviceHost);
    // The service is taken to be on https, so its host under another scheme counts as a different
    // site and gets the root address below.
    if (failed && service && sameOrigin(*failed, *service)) {
        return "https://" + serviceHost + "/v1/ping?t=";
    }
    if (failed && !failed->host.empty()) {
        return failed->scheme + "://" + authority(*failed) + "/";
    }
    // Without a host there is no root to ask, so the address itself is probed.
    return failedAddress;
}

std::string unreachablePageHtml(const std::string& failedAddress, const std::string& serviceHost,
                                NavigationFailure failure, UiLanguage language) {
    // Only a TLS failure picks the certificate texts; any other failure reads as unreachable.
    const bool insecure = failure == NavigationFailure::TlsFailed;
    const auto text = [language](UiText which) { return std::string(uiText(which, language)); };
    // A placeholder of the template that has no entry here would stay on the page as written.
    return filled(
        embedded::unreachablePageHtml,
        {{"LANGUAGE", language == UiLanguage::Persian ? "fa" : "en"},
         {"DIRECTION", isRightToLeft(language) ? "rtl" : "ltr"},
         {"TITLE", text(insecure ? UiText::InsecureConnectionTitle : UiText::UnreachableTitle)},
         {"EXPLANATION",
          text(insecure ? UiText::InsecureConnectionExplanation : UiText::UnreachableExplanation)},
         {"SITE", siteName(failedAddress)},
         {"RETRY", text(UiText::Retry)},
         {"TRYING", text(UiText::RetryPending)},
         {"STILL_UNREACHABLE", text(UiText::StillUnreachable)},
         {"FAILED_ADDRESS", failedAddress},
         {"PROBE_ADDRESS", reconnectProbeAddress(failedAddress, serviceHost)}});
}

} // namespace vimlo
