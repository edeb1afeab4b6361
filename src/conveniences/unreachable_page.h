#pragma once

#include <string>

#include "conveniences/navigation_failure.h"
#include "conveniences/ui_texts.h"

namespace vimlo {

// The page the host shows in place of an address it could not load (see
// showsUnreachablePage): in the user's language and the start page's look, naming the site,
// with a Retry button. Shown as the content of the failed address, it probes the service as
// the start page does and loads the failed address once anything answers; it never offers a
// way past a certificate that was refused.
std::string unreachablePageHtml(const std::string& failedAddress, const std::string& serviceHost,
                                NavigationFailure failure, UiLanguage language);

// What the page asks to learn whether the site answers again: the service's probe (to which
// the page appends the time) when the failed address is the service's, the root of the
// failed address's site otherwise. `serviceHost` is "host" or "host:port".
std::string reconnectProbeAddress(const std::string& failedAddress, const std::string& serviceHost);

// The script a host runs in the shown page for an automatic retry: the same probe as the
// Retry button's, without its words on the page.
inline constexpr const char* unreachablePageRetryScript = "retryWhenAnswered(false)";

} // namespace vimlo
