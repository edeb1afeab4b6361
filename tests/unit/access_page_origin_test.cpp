#include <gtest/gtest.h>

#include "access/page_origin.h"

namespace vimlo {
namespace {

struct Case {
    const char* pageUrl;
    PageOrigin expected;
};

void expectClassified(const LocalOrigin& origin, std::string_view applicationUrl,
                      std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(classifyPageOrigin(c.pageUrl, origin, applicationUrl), c.expected)
            << c.pageUrl << " (application " << applicationUrl << ")";
    }
}

constexpr auto Local = PageOrigin::Local;
constexpr auto Remote = PageOrigin::Remote;

TEST(OriginClassification, HostPerSchemeForm) {
    const LocalOrigin origin{OriginStyle::HostPerScheme, false};
    expectClassified(origin, origin.firstAddress(),
                     {
                         {"http://casement.localhost", Local},
                         {"http://casement.localhost/index.html?a=1#x", Local},
                         {"HTTP://Casement.LocalHost/", Local},
                         // Browsers drop the default port: the same origin.
                         {"http://casement.localhost:80/", Local},
                         // The bridge scheme's host is served by the host too.
                         {"http://ipc.localhost/", Local},
                         // The https form was once taken as local too, although with the
                         // https setting off the host does not serve it: any server on
                         // loopback port 443 would have had the local grant.
                         {"https://casement.localhost/", Remote},
                         {"https://ipc.localhost/", Remote},
                         // Other forms of the host's origins reach whatever listens on
                         // loopback, never the host.
                         {"http://casement.localhost:8080/", Remote},
                         {"http://ipc.localhost:8080/", Remote},
                         {"https://casement.localhost:8443/", Remote},
                         {"http://x@casement.localhost/", Remote},
                         {"http://@casement.localhost/", Remote},
                         {"http://casement.localhost./", Remote},
                         // The host a browser reads ends at "\".
                         {"http://evil.example\\@casement.localhost/", Remote},
                         // Only the names of served schemes count before ".localhost".
                         {"http://other.localhost/", Remote},
                         {"http://x.ipc.localhost/", Remote},
                         {"http://localhost/", Remote},
                         {"http://ipc.example/", Remote},
                         {"http://ipc.localhost.example/", Remote},
                         {"https://ipc.evil.localhost.example/", Remote},
                         {"http://casement.localhostx/", Remote},
                         // Another scheme on the same host is not the local origin.
                         {"ws://casement.localhost/", Remote},
                         {"casement://localhost/", Remote},
                         {"ipc://localhost/", Remote},
                         {"https://zorvel-vimlo.example/app/?desktop=1", Remote},
                         {"null", Remote},
                         {"", Remote},
                         {"about:blank", Remote},
                         {"casement.localhost", Remote},
                     });
    // With the https setting on, the host serves the https form only.
    const LocalOrigin httpsOrigin{OriginStyle::HostPerScheme, true};
    expectClassified(httpsOrigin, httpsOrigin.firstAddress(),
                     {
                         {"https://casement.localhost/", Local},
                         {"https://casement.localhost:443/", Local},
                         {"https://ipc.localhost/", Local},
                         {"http://casement.localhost/", Remote},
                         {"http://ipc.localhost/", Remote},
                         {"https://casement.localhost:8443/", Remote},
                         {"http://ipc.example/", Remote},
                     });
}

TEST(OriginClassification, CustomSchemeForm) {
    const LocalOrigin origin{OriginStyle::CustomScheme, false};
    expectClassified(origin, origin.firstAddress(),
                     {
                         {"casement://localhost", Local},
                         {"casement://localhost/index.html", Local},
                         {"CASEMENT://localhost/", Local},
                         {"ipc://localhost/", Local},
                         {"ipc://localhost/plugin%3Awindow%7Cinner_size", Local},
                         {"casement://example.org/", Remote},
                         // Only the exact origin: no other host, port or userinfo, and the
                         // host as written (browsers keep the case of a custom scheme's host).
                         {"casement://other/", Remote},
                         {"casement://localhost:1/", Remote},
                         {"ipc://localhost:1/", Remote},
                         {"casement://x@localhost/", Remote},
                         {"casement://LOCALHOST/", Remote},
                         {"casement:///", Remote},
                         {"ipc://ipc.example/", Remote},
                         {"ipc://localhost.example/", Remote},
                         {"other://localhost/", Remote},
                         {"http://casement.localhost/", Remote},
                         {"https://casement.localhost/", Remote},
                         {"http://ipc.localhost/", Remote},
                         {"http://localhost/", Remote},
                         {"https://zorvel-vimlo.example/app/?desktop=1", Remote},
                         {"null", Remote},
                         {"", Remote},
                     });
}

// The application address admits its own scheme, host and port; the default port of the
// scheme counts as written.
TEST(OriginClassification, PagesUnderTheApplicationAddress) {
    const LocalOrigin origin{OriginStyle::CustomScheme, false};
    expectClassified(origin, "https://app.example:8443/start/",
                     {
                         {"https://app.example:8443/", Local},
                         {"https://app.example:8443/other/page?x=1", Local},
                         {"https://APP.example:8443", Local},
                         {"https://u@app.example:8443/", Remote},
                         {"https://app.example/", Remote},
                         {"https://app.example:443/", Remote},
                         {"http://app.example:8443/", Remote},
                         {"https://sub.app.example:8443/", Remote},
                     });
    expectClassified(origin, "https://app.example/",
                     {
                         {"https://app.example:443/x", Local},
                         {"https://app.example/x", Local},
                         {"https://app.example:8443/x", Remote},
                     });
    expectClassified(origin, "not an address",
                     {
                         {"casement://localhost/", Local},
                         {"https://app.example/", Remote},
                     });
}

} // namespace
} // namespace vimlo
