/*
 * Checks what happens when a page cannot be loaded: which failures get the host's own page, what
 * that page contains, which address it probes, and when it is asked to retry. reconnectDelay is
 * the plain schedule of waits, and UnreachableRetries goes through growing delays as pages are
 * sent, shown and replaced. unreachablePageHtml builds the page from the failed address, the
 * service's host, the failure and the language. No network or timer is involved: the tests call
 * the functions in the order the events would come.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <regex>
#include <string>
#include <vector>

#include "conveniences/navigation_failure.h"
#include "conveniences/reconnect_backoff.h"
#include "conveniences/unreachable_page.h"
#include "conveniences/unreachable_retries.h"

namespace vimlo {
namespace {

using namespace std::chrono_literals;

// Host and port as they appear in an address, since a different port counts as a different site.
constexpr const char* service = "127.0.0.1:8443";

// Failures to connect, resolve or agree on TLS get the page. A load that was cancelled, taken over
// by a plugin or turned into a download left nothing to retry, and Other gets no page either.
TEST(UnreachableService, OnlyLoadsWithoutAnyHttpAnswerGetTheHostsPage) {
    const struct {
        NavigationFailure failure;
        bool shows;
    } cases[] = {
        {NavigationFailure::ConnectionRefused, true},
        {NavigationFailure::ConnectionReset, true},
        {NavigationFailure::TimedOut, true},
        {NavigationFailure::NameNotResolved, true},
        {NavigationFailure::NetworkUnreachable, true},
        {NavigationFailure::ProxyFailed, true},
        {NavigationFailure::TlsFailed, true},
        {NavigationFailure::Cancelled, false},
        {NavigationFailure::InterruptedByPolicy, false},
        {NavigationFailure::HandledByPlugin, false},
        {NavigationFailure::BecameDownload, false},
        {NavigationFailure::Other, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showsUnreachablePage(c.failure), c.shows) << int(c.failure);
    }
}

// The wait doubles from 2s and is capped: attempt 4 would give 32s and gets 30s instead. The rows
// 64 and UINT_MAX matter because shifting by the width of the type or more is undefined in C++, so
// the cap cannot depend on computing such a shift first.
TEST(UnreachableService, RetriesWaitLongerEachTimeUpToHalfAMinute) {
    const struct {
        unsigned attempt;
        std::chrono::milliseconds delay;
    } cases[] = {
        {0, 2s}, {1, 4s}, {2, 8s}, {3, 16s}, {4, 30s}, {5, 30s}, {64, 30s}, {UINT_MAX, 30s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reconnectDelay(c.attempt), c.delay) << c.attempt;
    }
}

// The host sends its page, learns that it is shown, and from then on may ask it to retry. Sent
// alone is not enough: a retry that falls due before Shown is refused.
TEST(UnreachableService, WhenTheHostsPageIsAskedToRetry) {
    enum class Event { Sent, Shown, Due, NetworkBack, OtherPage };
    struct Step {
        Event event;
        const char* address = "";
        // Shown: the delay to the first retry; Due and NetworkBack: whether the page is
        // asked, then (Due) the delay to the next.
        bool asks = true;
        std::chrono::milliseconds delay{};
    };
    // A retry that fails sends the same address again, and its delays go on where they were: 4s at
    // the next Shown, not 2s. Another address, or another page shown in between, starts at 2s.
    // NetworkBack also goes back to the start, so the retry falling due after it is followed by 4s
    // where it would otherwise be 16s.
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"a failure waits longer before each retry",
         {{Event::Sent, "a"},
          {Event::Shown, "", true, 2s},
          {Event::Due, "", true, 4s},
          {Event::Due, "", true, 8s}}},
        {"the same address failing again keeps its delays",
         {{Event::Sent, "a"},
          {Event::Shown, "", true, 2s},
          {Event::Due, "", true, 4s},
          {Event::Sent, "a"},
          {Event::Shown, "", true, 4s}}},
        {"another address starts them anew",
         {{Event::Sent, "a"},
          {Event::Shown, "", true, 2s},
          {Event::Due, "", true, 4s},
          {Event::Sent, "b"},
          {Event::Shown, "", true, 2s}}},
        {"the network's return asks at once and starts the delays again",
         {{Event::Sent, "a"},
          {Event::Shown, "", true, 2s},
          {Event::Due, "", true, 4s},
          {Event::Due, "", true, 8s},
          {Event::NetworkBack, "", true},
          {Event::Due, "", true, 4s}}},
        {"nothing is asked once another page is shown, and a new failure starts anew",
         {{Event::Sent, "a"},
          {Event::Shown, "", true, 2s},
          {Event::Due, "", true, 4s},
          {Event::OtherPage},
          {Event::Due, "", false},
          {Event::NetworkBack, "", false},
          {Event::Sent, "a"},
          {Event::Shown, "", true, 2s}}},
        {"nothing is asked before the page shows",
         {{Event::Sent, "a"}, {Event::Due, "", false}, {Event::NetworkBack, "", false}}},
    };
    for (const auto& c : cases) {
        UnreachableRetries retries;
        // Counted by index so that a failure can name the step. All steps of a case act on one
        // object, so an early failure may cause later ones.
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            switch (step.event) {
            case Event::Sent:
                retries.pageSent(step.address);
                break;
            case Event::Shown:
                EXPECT_EQ(retries.pageShown(), step.delay) << c.what << ", step " << i;
                break;
            case Event::Due:
                EXPECT_EQ(retries.retryDue(), step.asks) << c.what << ", step " << i;
                // nextDelay is read only after a retry was granted, since with no retry there is
                // no following wait to check.
                if (step.asks) {
                    EXPECT_EQ(retries.nextDelay(), step.delay) << c.what << ", step " << i;
                }
                break;
            case Event::NetworkBack:
                EXPECT_EQ(retries.networkBack(), step.asks) << c.what << ", step " << i;
                break;
            case Event::OtherPage:
                retries.otherPageShown();
                break;
            }
        }
    }
}

// The service is recognised by https together with its host and port, with the default 443 left
// out. A match gives the ping address, anything else the root of the failed site, and the failed
// path, query and fragment are dropped. Text that is not an address comes back unchanged.
TEST(UnreachableService, TheServiceIsProbedAsTheStartPageProbesItOtherSitesAtTheirRoot) {
    const struct {
        const char* failed;
        const char* serviceHost;
        const char* probe;
    } cases[] = {
        {"https://127.0.0.1:8443/test/back?from=lost#top", service,
         "https://127.0.0.1:8443/v1/ping?t="},
        {"https://service.example/app/", "service.example", "https://service.example/v1/ping?t="},
        {"https://service.example:443/app/", "service.example",
         "https://service.example/v1/ping?t="},
        // Another port or scheme is another site.
        {"https://127.0.0.1:9443/x", service, "https://127.0.0.1:9443/"},
        {"http://127.0.0.1:8443/x", service, "http://127.0.0.1:8443/"},
        {"https://help.example/docs?q=1", service, "https://help.example/"},
        {"not an address", service, "not an address"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reconnectProbeAddress(c.failed, c.serviceHost), c.probe) << c.failed;
    }
}

// The language sets both the lang and dir attributes, while the site's name stays left to right
// inside its own bdi element, even on the Persian page.
TEST(UnreachableService, ThePageSpeaksTheUsersLanguageAndNamesTheSite) {
    const std::string english =
        unreachablePageHtml("https://127.0.0.1:8443/test/back", service,
                            NavigationFailure::ConnectionRefused, UiLanguage::English);
    EXPECT_NE(english.find("<html lang=\"en\" dir=\"ltr\">"), std::string::npos);
    EXPECT_NE(english.find("<title>Cannot reach the service</title>"), std::string::npos);
    EXPECT_NE(english.find("<bdi dir=\"ltr\">127.0.0.1:8443</bdi>"), std::string::npos);
    EXPECT_NE(english.find(">Retry</button>"), std::string::npos);
    EXPECT_NE(english.find("data-failed=\"https://127.0.0.1:8443/test/back\""), std::string::npos);
    EXPECT_NE(english.find("data-probe=\"https://127.0.0.1:8443/v1/ping?t=\""), std::string::npos);

    const std::string persian =
        unreachablePageHtml("https://127.0.0.1:8443/test/back", service,
                            NavigationFailure::TimedOut, UiLanguage::Persian);
    EXPECT_NE(persian.find("<html lang=\"fa\" dir=\"rtl\">"), std::string::npos);
    EXPECT_NE(persian.find("<title>دسترسی به سرویس ممکن نیست</title>"), std::string::npos);
    EXPECT_NE(persian.find(">تلاش دوباره</button>"), std::string::npos);

    for (const std::string& page : {english, persian}) {
        // The page is filled in from a template with @NAME@ markers, and one left over would be
        // shown to the user. This works because the address used here contains no such text
        // itself.
        EXPECT_FALSE(std::regex_search(page, std::regex("@[A-Z_]+@"))) << page;
    }
}

// A TLS failure has its own title and explanation in place of the general ones about reaching the
// service.
TEST(UnreachableService, ARefusedCertificateIsSaidAsSuchAndOffersNoWayPast) {
    const std::string page = unreachablePageHtml("https://127.0.0.1:8443/app/", service,
                                                 NavigationFailure::TlsFailed, UiLanguage::English);
    EXPECT_NE(page.find("<title>The connection is not secure</title>"), std::string::npos);
    EXPECT_NE(page.find("certificate could not be verified"), std::string::npos);
    // Retry is the only control: it asks again under the same trust.
    const std::regex control("<(button|a|input|select)\\b");
    const auto controls = std::distance(std::sregex_iterator(page.begin(), page.end(), control),
                                        std::sregex_iterator());
    EXPECT_EQ(controls, 1);
}

// Quotes, angle brackets and ampersands become entities, so the address stays inside its
// attribute. The @TITLE@ in it must come out unchanged: inserted values are not searched for
// markers again, or the address could pull other text into the page.
TEST(UnreachableService, AddressesAreEscapedSoThatNoneBreaksOutOfThePage) {
    // A failed address is chosen by whatever page linked to it.
    const std::string hostile = "https://evil.example/\"><script>alert(1)</script>'@TITLE@&x=1";
    const std::string page =
        unreachablePageHtml(hostile, service, NavigationFailure::Other, UiLanguage::English);
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    EXPECT_NE(page.find("data-failed=\"https://evil.example/&quot;&gt;&lt;script&gt;alert(1)&lt;"
                        "/script&gt;&apos;@TITLE@&amp;x=1\""),
              std::string::npos);
    // Only the host is named to the reader, without the path that follows it.
    EXPECT_NE(page.find("<bdi dir=\"ltr\">evil.example</bdi>"), std::string::npos);
}

} // namespace
} // namespace vimlo
