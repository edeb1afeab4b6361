#include <gtest/gtest.h>

#include "http/url.h"

namespace vimlo {
namespace {

TEST(Url, ParsesAbsoluteAddresses) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        std::optional<std::uint16_t> effectivePort;
    };
    const Case cases[] = {
        {"http://casement.localhost", "http", "casement.localhost", 80},
        {"HTTPS://Zorvel-Vimlo.Example/app/?desktop=1", "https", "zorvel-vimlo.example", 443},
        {"https://127.0.0.1:8443/x", "https", "127.0.0.1", 8443},
        {"casement://localhost/index.html", "casement", "localhost", std::nullopt},
        {"ipc://localhost", "ipc", "localhost", std::nullopt},
        {"http://user:pw@host:81/", "http", "host", 81},
        {"http://[::1]:8080/", "http", "[::1]", 8080},
        {"about:blank", "about", "", std::nullopt},
        {"file:///tmp/x", "file", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto url = parseAbsoluteUrl(c.text);
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->scheme, c.scheme) << c.text;
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->effectivePort(), c.effectivePort) << c.text;
    }
}

TEST(Url, RejectsTextsThatAreNoAbsoluteAddress) {
    for (const char* text :
         {"null", "", "index.html", "/index.html", "://x", "1http://x", "http:no-slashes",
          "https://", "http://host:99999/", "http://host:8a/", "http://ho st/", "http://[::1/"}) {
        EXPECT_FALSE(parseAbsoluteUrl(text)) << text;
    }
}

} // namespace
} // namespace vimlo
