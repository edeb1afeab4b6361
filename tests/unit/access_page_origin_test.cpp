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
                         // The local origin is taken in the page's own form.
                         {"https://casement.localhost/", Local},
                         {"http://casement.localhost:8080/", Local},
                         // The bridge scheme's host is served by the host too.
                         {"http://ipc.localhost/", Local},
                         {"https://ipc.localhost/", Local},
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
    // The window's https setting does not change the answer: the page's scheme decides.
    const LocalOrigin httpsOrigin{OriginStyle::HostPerScheme, true};
    expectClassified(httpsOrigin, httpsOrigin.firstAddress(),
                     {
                         {"https://casement.localhost/", Local},
                         {"http://casement.localhost/", Local},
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
