#include <gtest/gtest.h>

#include "http/url.h"

namespace vimlo {
namespace {

struct Parsed {
    const char* text;
    const char* scheme;
    const char* host;
    std::optional<std::uint16_t> effectivePort;
    bool hasUserinfo = false;
};

void expectParsed(std::initializer_list<Parsed> cases) {
    for (const Parsed& c : cases) {
        const auto url = parseAbsoluteUrl(c.text);
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->scheme, c.scheme) << c.text;
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->effectivePort(), c.effectivePort) << c.text;
        EXPECT_EQ(url->hasUserinfo, c.hasUserinfo) << c.text;
    }
}

TEST(Url, ParsesAbsoluteAddresses) {
    expectParsed({
        {"http://casement.localhost", "http", "casement.localhost", 80},
        {"HTTPS://Zorvel-Vimlo.Example/app/?desktop=1", "https", "zorvel-vimlo.example", 443},
        {"https://127.0.0.1:8443/x", "https", "127.0.0.1", 8443},
        {"casement://localhost/index.html", "casement", "localhost", std::nullopt},
        {"ipc://localhost", "ipc", "localhost", std::nullopt},
        {"http://user:pw@host:81/", "http", "host", 81, true},
        {"http://[::1]:8080/", "http", "[::1]", 8080},
        {"about:blank", "about", "", std::nullopt},
        {"file:///tmp/x", "file", "", std::nullopt},
    });
}

// The host a browser would reach, for the forms that decide an origin.
TEST(Url, ReadsTheAuthorityAsBrowsersDo) {
    expectParsed({
        // "\" ends the authority of a special scheme: the host is the text before it.
        {"http://evil.example\\@casement.localhost/", "http", "evil.example", 80},
        {"https://evil.example\\casement.localhost/", "https", "evil.example", 443},
        {"ws://evil.example\\@casement.localhost/", "ws", "evil.example", 80},
        {"http:\\\\casement.localhost\\x", "http", "casement.localhost", 80},
        {"http:/\\casement.localhost/", "http", "casement.localhost", 80},
        // Any run of slashes, or none, leads to the host of a special scheme.
        {"http:///casement.localhost/", "http", "casement.localhost", 80},
        {"http:casement.localhost", "http", "casement.localhost", 80},
        // ... but not for other schemes, where "\" is an ordinary character.
        {"casement://localhost\\@evil.example/", "casement", "evil.example", std::nullopt, true},
        // Userinfo ends at the last "@" of the authority.
        {"http://x@casement.localhost/", "http", "casement.localhost", 80, true},
        {"http://a@b@casement.localhost/", "http", "casement.localhost", 80, true},
        {"http://@casement.localhost/", "http", "casement.localhost", 80, true},
        {"http://casement.localhost@evil.example/", "http", "evil.example", 80, true},
        {"http://casement.localhost:80@evil.example:81/", "http", "evil.example", 81, true},
        {"http://evil.example/@casement.localhost/", "http", "evil.example", 80},
        {"http://evil.example?@casement.localhost/", "http", "evil.example", 80},
        {"http://evil.example#@casement.localhost/", "http", "evil.example", 80},
        // Ports: empty means none, leading zeros count, the default is the same port.
        {"http://casement.localhost:/", "http", "casement.localhost", 80},
        {"http://casement.localhost:0080/", "http", "casement.localhost", 80},
        {"http://casement.localhost:80/", "http", "casement.localhost", 80},
        {"https://casement.localhost:8443/", "https", "casement.localhost", 8443},
        {"casement://localhost:1/", "casement", "localhost", 1},
        {"ftp://files.example/", "ftp", "files.example", 21},
        // A special scheme's host is percent-decoded and lower-cased.
        {"http://casement%2Elocalhost/", "http", "casement.localhost", 80},
        {"http://%43ASEMENT.LocalHost/", "http", "casement.localhost", 80},
        // Other schemes keep their host as written.
        {"casement://LOCALHOST/", "casement", "LOCALHOST", std::nullopt},
        {"casement://local%68ost/", "casement", "local%68ost", std::nullopt},
        // A trailing dot is part of the host: another origin.
        {"http://casement.localhost./", "http", "casement.localhost.", 80},
        {"http://[::1]/", "http", "[::1]", 80},
        {"http://[FE80::1]:81/", "http", "[fe80::1]", 81},
        {"casement:///index.html", "casement", "", std::nullopt},
        {"file://server/share", "file", "server", std::nullopt},
    });
}

TEST(Url, RejectsTextsThatAreNoAbsoluteAddress) {
    for (const char* text :
         {"null", "", "index.html", "/index.html", "://x", "1http://x", "https://",
          "http://host:99999/", "http://host:8a/", "http://ho st/", "http://[::1/",
          // A special scheme needs a host.
          "http:", "http:///", "http://@/", "http://x@/", "http://:80/", "http:\\\\",
          // Characters no host may hold, also when percent-encoded.
          "http://a<b/", "http://a^b/", "http://a|b/", "http://a%2Fb/", "http://a%40b/",
          "http://a%00b/", "http://a%zzb/", "casement://a<b/", "casement://a^b/",
          // Hosts beyond ASCII, which browsers map and this parser does not.
          "http://caf\xC3\xA9.example/", "http://caf%C3%A9.example/",
          // Bad IPv6 literals.
          "http://[::1]x/", "http://[g::1]/", "http://[1]/",
          // A file address holds no userinfo or port.
          "file://user@host/", "file://host:21/"}) {
        EXPECT_FALSE(parseAbsoluteUrl(text)) << text;
    }
}

TEST(Url, ComparesOriginsWithTheDefaultPortWritten) {
    const auto origin = [](const char* text) { return *parseAbsoluteUrl(text); };
    EXPECT_TRUE(sameOrigin(origin("http://casement.localhost"),
                           origin("HTTP://casement.localhost:80/x?y")));
    EXPECT_FALSE(
        sameOrigin(origin("http://casement.localhost"), origin("http://casement.localhost:81/")));
    EXPECT_FALSE(
        sameOrigin(origin("http://casement.localhost"), origin("https://casement.localhost:80/")));
    EXPECT_TRUE(sameOrigin(origin("casement://localhost"), origin("casement://localhost/a")));
    EXPECT_FALSE(sameOrigin(origin("casement://localhost"), origin("casement://localhost:0/")));
    EXPECT_FALSE(sameOrigin(origin("casement://localhost"), origin("ipc://localhost")));
}

} // namespace
} // namespace vimlo
