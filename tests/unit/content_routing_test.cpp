#include <gtest/gtest.h>

#include <array>

#include "content/scheme_answer.h"
#include "content/scheme_routing.h"

namespace vimlo {
namespace {

// Table rows hold pointers to these origins, not copies, and namespace scope keeps them alive for
// all the tests.
const LocalOrigin httpHosts{OriginStyle::HostPerScheme, false};
const LocalOrigin httpsHosts{OriginStyle::HostPerScheme, true};
const LocalOrigin customSchemes{OriginStyle::CustomScheme, false};

// Built from the program's own constants, while the tables spell out "casement" and "ipc", so
// renaming a scheme makes the tests fail.
constexpr std::array<std::string_view, 2> hostSchemes = {contentSchemeName, bridgeSchemeName};

TEST(SchemeRouting, FilterPatternCoversEveryHostUnderTheScheme) {
    // The wildcard starts right after the dot, so the pattern takes in casement.other as well as
    // casement.localhost.
    EXPECT_EQ(requestFilterPattern(httpHosts, "casement"), "http://casement.*");
    EXPECT_EQ(requestFilterPattern(httpHosts, "ipc"), "http://ipc.*");
    EXPECT_EQ(requestFilterPattern(httpsHosts, "casement"), "https://casement.*");
    EXPECT_EQ(requestFilterPattern(customSchemes, "casement"), "casement://*");
}

TEST(SchemeRouting, RoutesByThePrefixAtTheStartOfTheAddress) {
    struct Case {
        const LocalOrigin* origin;
        const char* address;
        std::optional<std::string_view> scheme;
    };
    const Case cases[] = {
        {&httpHosts, "http://casement.localhost/", "casement"},
        {&httpHosts, "http://casement.localhost", "casement"},
        {&httpHosts, "http://ipc.localhost/plugin%3Awindow%7Cinner_size", "ipc"},
        {&httpHosts, "http://casement.other/x", "casement"},
        {&httpHosts, "https://casement.localhost/", std::nullopt},
        {&httpHosts, "http://casementx.localhost/", std::nullopt},
        {&httpHosts, "http://casement/", std::nullopt},
        {&httpHosts, "https://example.org/?u=http://casement.localhost/", std::nullopt},
        {&httpHosts, "casement://localhost/", std::nullopt},
        {&httpsHosts, "https://casement.localhost/", "casement"},
        {&httpsHosts, "http://casement.localhost/", std::nullopt},
        {&customSchemes, "casement://localhost/", "casement"},
        {&customSchemes, "ipc://localhost/", "ipc"},
        {&customSchemes, "http://casement.localhost/", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(routeScheme(c.address, *c.origin, hostSchemes), c.scheme) << c.address;
    }
}

TEST(SchemeRouting, RewritesEveryOccurrenceOfThePrefixIntoHandlerForm) {
    struct Case {
        const LocalOrigin* origin;
        const char* scheme;
        const char* address;
        const char* rewritten;
    };
    const Case cases[] = {
        {&httpHosts, "casement", "http://casement.localhost/p?q", "casement://localhost/p?q"},
        {&httpHosts, "casement", "http://casement.localhost", "casement://localhost"},
        {&httpHosts, "casement", "http://casement.localhost/p?next=http://casement.localhost/x",
         "casement://localhost/p?next=casement://localhost/x"},
        {&httpHosts, "ipc", "http://ipc.localhost/cmd", "ipc://localhost/cmd"},
        {&httpHosts, "ipc", "http://casement.localhost/", "http://casement.localhost/"},
        {&httpsHosts, "casement", "https://casement.localhost/a#f", "casement://localhost/a#f"},
        {&customSchemes, "casement", "casement://localhost/p?q", "casement://localhost/p?q"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rewriteForHandler(c.address, *c.origin, c.scheme), c.rewritten) << c.address;
    }
}

TEST(SchemeRouting, EngineAddressReachesTheContentAnswer) {
    const ContentStore store(compiledContent());
    for (const LocalOrigin* origin : {&httpHosts, &httpsHosts, &customSchemes}) {
        const std::string address = origin->windowOrigin() + "/style.css?v=1";
        const std::optional<std::string_view> scheme = routeScheme(address, *origin, hostSchemes);
        // This must be an ASSERT, because the call below dereferences scheme, which is undefined
        // when routing found nothing.
        ASSERT_EQ(scheme, contentSchemeName) << address;
        const HttpResponse response =
            answerContentRequest(store, *origin, {}, rewriteForHandler(address, *origin, *scheme));
        EXPECT_EQ(response.body, "body { color: red; }\n") << address;
        EXPECT_EQ(findHeader(response.headers, "Content-Type"), "text/css") << address;
    }
}

} // namespace
} // namespace vimlo
