/*
 * Checks isForeignFormOfHostOrigin, which tells whether an address points at one of the host's own
 * hosts in a form other than the one it serves. Each test fixes one LocalOrigin, a style plus a
 * flag that selects https, and hands expectForeign a table of addresses with the expected answers.
 * The answer is false both for a served origin and for an unrelated host, so false alone does not
 * mean that the host serves the address.
 */
#include <gtest/gtest.h>

#include "content/foreign_origin_form.h"

namespace vimlo {
namespace {

struct Case {
    const char* address;
    bool foreign;
};

// EXPECT_EQ does not stop the loop, so one wrong row does not hide the rows after it, and the
// streamed address tells which row failed.
void expectForeign(const LocalOrigin& origin, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(isForeignFormOfHostOrigin(c.address, origin), c.foreign) << c.address;
    }
}

TEST(ForeignOriginForm, HostPerSchemeForm) {
    expectForeign(LocalOrigin{OriginStyle::HostPerScheme, false},
                  {
                      // The origins the host serves.
                      {"http://casement.localhost/", false},
                      {"http://casement.localhost/index.html?a=1#x", false},
                      {"HTTP://CASEMENT.localhost:80/", false},
                      {"http://ipc.localhost/plugin%3Aapp%7Cversion", false},
                      // Other forms of their hosts, served by whatever listens on loopback.
                      {"https://casement.localhost/", true},
                      {"https://casement.localhost:8443/", true},
                      {"http://casement.localhost:8080/", true},
                      {"http://x@casement.localhost/", true},
                      {"http://x:y@ipc.localhost/", true},
                      {"http://casement.localhost./", true},
                      {"http://ipc.localhost..:81/", true},
                      {"ws://casement.localhost/", true},
                      {"http://evil.example\\@casement.localhost:8080/", false},
                      // Other hosts are none of the host's business.
                      {"https://zorvel-vimlo.example/app/", false},
                      {"http://other.localhost:8080/", false},
                      {"http://x.casement.localhost/", false},
                      {"http://casement.localhost.example/", false},
                      {"casement://localhost/", false},
                      {"about:blank", false},
                      {"data:text/html,hello", false},
                      {"not an address", false},
                  });
}

TEST(ForeignOriginForm, HttpsSettingOn) {
    // With the flag on, the two schemes swap roles: https with no port or with its default 443 is
    // served, and plain http to the same host becomes foreign.
    expectForeign(LocalOrigin{OriginStyle::HostPerScheme, true},
                  {
                      {"https://casement.localhost/", false},
                      {"https://ipc.localhost:443/", false},
                      {"http://casement.localhost/", true},
                      {"https://casement.localhost:8443/", true},
                  });
}

TEST(ForeignOriginForm, CustomSchemeForm) {
    expectForeign(LocalOrigin{OriginStyle::CustomScheme, false},
                  {
                      {"casement://localhost/", false},
                      {"ipc://localhost/plugin%3Aapp%7Cversion", false},
                      {"casement://other/", true},
                      {"casement://localhost:1/", true},
                      {"casement://x@localhost/", true},
                      {"ipc://LOCALHOST/", true},
                      {"http://casement.localhost:8080/", false},
                      {"https://zorvel-vimlo.example/", false},
                  });
}

} // namespace
} // namespace vimlo
