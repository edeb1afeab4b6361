// Which of the engine's navigation errors bring the host's unreachable page.
#include <gtest/gtest.h>

#include "webview/webview2/web_error_status.h"

namespace vimlo {
namespace {

// Runs a table of engine navigation errors through two steps: navigationFailureOf turns the status
// into a failure, and showsUnreachablePage decides from that failure alone whether the host's page
// appears. Several statuses share one failure, so rows with the same failure must also agree in
// their last column. A new status needs its own row with both expectations.
TEST(WebErrorStatus, OnlyAMissingServiceOrNetworkBringsTheHostsPage) {
    struct Case {
        COREWEBVIEW2_WEB_ERROR_STATUS status;
        NavigationFailure failure;
        bool hostsPage;
    };
    // Two authentication statuses part ways here: the proxy's becomes ProxyFailed and brings the
    // host's page, while the credentials one becomes Other and does not.
    const Case cases[] = {
        {COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT, NavigationFailure::ConnectionRefused, true},
        {COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED, NavigationFailure::ConnectionReset,
         true},
        {COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_RESET, NavigationFailure::ConnectionReset, true},
        {COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT, NavigationFailure::TimedOut, true},
        {COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED, NavigationFailure::NameNotResolved,
         true},
        {COREWEBVIEW2_WEB_ERROR_STATUS_SERVER_UNREACHABLE, NavigationFailure::NetworkUnreachable,
         true},
        {COREWEBVIEW2_WEB_ERROR_STATUS_DISCONNECTED, NavigationFailure::NetworkUnreachable, true},
        {COREWEBVIEW2_WEB_ERROR_STATUS_VALID_PROXY_AUTHENTICATION_REQUIRED,
         NavigationFailure::ProxyFailed, true},
        // Every refused certificate is said as such, with no way past it.
        {COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_COMMON_NAME_IS_INCORRECT,
         NavigationFailure::TlsFailed, true},
        {COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_EXPIRED, NavigationFailure::TlsFailed, true},
        {COREWEBVIEW2_WEB_ERROR_STATUS_CLIENT_CERTIFICATE_CONTAINS_ERRORS,
         NavigationFailure::TlsFailed, true},
        {COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_REVOKED, NavigationFailure::TlsFailed, true},
        {COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID, NavigationFailure::TlsFailed, true},
        // Ended on purpose, or an answer came: the engine's or the service's page stays.
        {COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED, NavigationFailure::Cancelled, false},
        {COREWEBVIEW2_WEB_ERROR_STATUS_ERROR_HTTP_INVALID_SERVER_RESPONSE, NavigationFailure::Other,
         false},
        {COREWEBVIEW2_WEB_ERROR_STATUS_VALID_AUTHENTICATION_CREDENTIALS_REQUIRED,
         NavigationFailure::Other, false},
        {COREWEBVIEW2_WEB_ERROR_STATUS_REDIRECT_FAILED, NavigationFailure::Other, false},
        {COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN, NavigationFailure::Other, false},
    };
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT below lets the loop go on, so one run reports every row that
        // disagrees, each named by its numeric status.
        const NavigationFailure failure = navigationFailureOf(c.status);
        EXPECT_EQ(failure, c.failure) << "status " << c.status;
        // This takes the failure just computed, not the row's expected one, so a wrong mapping may
        // fail both checks for the same status.
        EXPECT_EQ(showsUnreachablePage(failure), c.hostsPage) << "status " << c.status;
    }
}

} // namespace
} // namespace vimlo
