/*
 * Checks how a request address becomes a full response from the compressed content store. The
 * address is reduced to a path, the path is looked up with fallbacks that end at the index page,
 * and the file found is typed and given its headers. Stores that lack entries or hold damaged ones
 * show the failure answers. The fixture texts at the top must match the compiled content byte for
 * byte.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/scheme_answer.h"

namespace vimlo {
namespace {

const std::string indexPage = "<!doctype html><title>test page</title>\n";
const std::string docsPage = "docs index\n";
const std::string stylesheet = "body { color: red; }\n";
const std::string fffd = "\xEF\xBF\xBD";

// The false flag selects http; with true the same form of origin begins with https.
const LocalOrigin hostPerScheme{OriginStyle::HostPerScheme, false};

// Origin first, then type: the whole list is compared, so the order counts.
HeaderList successHeaders(const std::string& origin, const std::string& type) {
    return {{"Access-Control-Allow-Origin", origin}, {"Content-Type", type}};
}

// Failure answers are plain text and list the two headers the other way round.
HeaderList failureHeaders(const std::string& origin) {
    return {{"Content-Type", "text/plain"}, {"Access-Control-Allow-Origin", origin}};
}

TEST(ContentAnswer, EveryPathIsAnsweredFromTheStore) {
    struct Case {
        const char* address;
        std::string body;
        const char* type;
    };
    // The query and fragment are left out and percent escapes decoded, so "docs%2Findex.html"
    // reaches the docs page. The trailing slash of "style.css/" is dropped, "docs" finds its
    // index.html and "broken" finds broken.html. ".." is not resolved: "docs/../style.css" ends at
    // the index page. Another host or scheme gets the index page even when the path names a stored
    // file.
    const Case cases[] = {
        {"casement://localhost/", indexPage, "text/html"},
        {"casement://localhost", indexPage, "text/html"},
        {"casement://localhost/index.html", indexPage, "text/html"},
        {"casement://localhost/?a=1#x", indexPage, "text/html"},
        {"casement://localhost/#x?a=1", indexPage, "text/html"},
        {"casement://localhost/style.css?v=2#top", stylesheet, "text/css"},
        {"casement://localhost/style.css/", stylesheet, "text/css"},
        // the engine asks for an icon by itself; it gets the page, typed by its bytes
        {"casement://localhost/favicon.ico", indexPage, "text/html"},
        // ".svg" is typed by the requested path, even for the page
        {"casement://localhost/logo.svg", indexPage, "image/svg+xml"},
        {"casement://localhost/drawing.svg",
         "<?xml version=\"1.0\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n",
         "image/svg+xml"},
        {"casement://localhost/index", indexPage, "text/html"},
        {"casement://localhost/INDEX.HTML", indexPage, "text/html"},
        {"casement://localhost/%69ndex.html", indexPage, "text/html"},
        {"casement://localhost/docs%2Findex.html", docsPage, "text/html"},
        {"casement://localhost/docs/", docsPage, "text/html"},
        {"casement://localhost/docs", docsPage, "text/html"},
        {"casement://localhost/docs/missing.css", indexPage, "text/html"},
        {"casement://localhost/docs/../style.css", indexPage, "text/html"},
        {"casement://elsewhere/style.css", indexPage, "text/html"},
        {"ipc://localhost/style.css", indexPage, "text/html"},
        // sniffed type first, the extension when nothing or only "text/plain" matches
        {"casement://localhost/feed.xml", "<?xml version=\"1.0\"?>\n<feed/>\n", "text/xml"},
        {"casement://localhost/bom.css",
         "\xEF\xBB\xBF"
         "body { margin: 0; }\n",
         "text/css"},
        // invalid UTF-8 is repaired when the file found is HTML, and only then
        {"casement://localhost/broken.html", "<p>caf" + fffd + "</p>\n", "text/html"},
        {"casement://localhost/broken", "<p>caf" + fffd + "</p>\n", "text/html"},
        {"casement://localhost/broken.txt", "caf\xE9\n", "text/plain"},
    };
    const ContentStore store(compiledContent());
    for (const Case& c : cases) {
        const HttpResponse response = answerContentRequest(store, hostPerScheme, {}, c.address);
        EXPECT_EQ(response.status, 200) << c.address;
        EXPECT_EQ(response.body, c.body) << c.address;
        EXPECT_EQ(response.headers, successHeaders("http://casement.localhost", c.type))
            << c.address;
    }
}

TEST(ContentAnswer, AccessControlAllowOriginIsTheWindowOriginOfEachForm) {
    const std::pair<LocalOrigin, std::string> cases[] = {
        {{OriginStyle::HostPerScheme, false}, "http://casement.localhost"},
        {{OriginStyle::HostPerScheme, true}, "https://casement.localhost"},
        {{OriginStyle::CustomScheme, false}, "casement://localhost"},
    };
    const ContentStore store(compiledContent());
    // Holds no entries, so the same request fails and shows that the failure answer carries the
    // origin too.
    const ContentStore empty({});
    for (const auto& [origin, text] : cases) {
        const HttpResponse found =
            answerContentRequest(store, origin, {}, "casement://localhost/style.css");
        EXPECT_EQ(found.headers, successHeaders(text, "text/css"));
        const HttpResponse missing =
            answerContentRequest(empty, origin, {}, "casement://localhost/style.css");
        EXPECT_EQ(missing.headers, failureHeaders(text));
    }
}

// A store made of some of the fixture's entries, some of them damaged.
struct PartialStore {
    // Holds the copied bytes the entries are made from, so that they live as long as this struct.
    std::vector<std::vector<std::uint8_t>> bytes;
    std::vector<ContentEntry> entries;

    // Entries whose key is in neither list are left out. A key in both is truncated, as the cut
    // decides the size. The entries keep the order of compiledContent().
    PartialStore(std::initializer_list<std::string_view> keep,
                 std::initializer_list<std::string_view> truncate) {
        bytes.reserve(keep.size() + truncate.size());
        for (const ContentEntry& entry : compiledContent()) {
            const bool kept = std::find(keep.begin(), keep.end(), entry.key) != keep.end();
            const bool cut =
                std::find(truncate.begin(), truncate.end(), entry.key) != truncate.end();
            if (kept || cut) {
                // Half of a Brotli stream, say 50 bytes of 100, has no proper end and cannot be
                // decompressed in full.
                const std::size_t size = cut ? entry.brotli.size() / 2 : entry.brotli.size();
                bytes.emplace_back(entry.brotli.begin(), entry.brotli.begin() + size);
                entries.push_back({entry.key, bytes.back()});
            }
        }
    }
    ContentStore store() const { return ContentStore(entries); }
};

// The docs page is cut in half, so it is passed over and the search reaches the index page: status
// 200, not an error.
TEST(ContentAnswer, DamagedEntryCountsAsAbsentAndTheSearchGoesOn) {
    const PartialStore partial({"/index.html"}, {"/docs/index.html"});
    const HttpResponse response =
        answerContentRequest(partial.store(), hostPerScheme, {}, "casement://localhost/docs/");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, indexPage);
}

TEST(ContentAnswer, WithoutIndexHtmlUnknownPathsFailWithThePathInTheBody) {
    struct Case {
        const char* address;
        std::string body;
    };
    // The body names the decoded path. In "//a/%FF.css?x" one leading slash and the query go, and
    // the byte FF, invalid as UTF-8, is shown as U+FFFD. "nothing/" loses its trailing slash. An
    // empty path reads as index.html, and so does an address with another host.
    const Case cases[] = {
        {"casement://localhost/", "asset not found: index.html"},
        {"casement://localhost/nothing/", "asset not found: nothing"},
        {"casement://localhost//a/%FF.css?x", "asset not found: /a/" + fffd + ".css"},
        {"casement://elsewhere/style.css", "asset not found: index.html"},
    };
    // One store has no index page and the other a damaged one; both must answer alike. The docs
    // page is present in both but is no fallback for other paths.
    const PartialStore lacking({"/style.css", "/docs/index.html"}, {});
    const PartialStore damaged({"/style.css", "/docs/index.html"}, {"/index.html"});
    for (const PartialStore* partial : {&lacking, &damaged}) {
        for (const Case& c : cases) {
            const HttpResponse response =
                answerContentRequest(partial->store(), hostPerScheme, {}, c.address);
            EXPECT_EQ(response.status, 500) << c.address;
            EXPECT_EQ(response.body, c.body) << c.address;
            EXPECT_EQ(response.headers, failureHeaders("http://casement.localhost")) << c.address;
        }
        // Files that are there are still served.
        const HttpResponse style = answerContentRequest(partial->store(), hostPerScheme, {},
                                                        "casement://localhost/style.css");
        EXPECT_EQ(style.status, 200);
        EXPECT_EQ(style.body, stylesheet);
    }
}

// Covers three shapes a header value can have: one text, a list and a map.
ResponseHeaders allExtraHeaders() {
    ResponseHeaders headers;
    headers.accessControlAllowCredentials = "true";
    headers.accessControlAllowHeaders = std::vector<std::string>{"Content-Type", "X-Token"};
    headers.accessControlAllowMethods = std::vector<std::string>{"GET", "POST", "PUT"};
    // Set but empty: the header is still sent, with an empty value.
    headers.accessControlExposeHeaders = std::vector<std::string>{};
    headers.accessControlMaxAge = "600";
    headers.crossOriginEmbedderPolicy = "require-corp";
    headers.crossOriginOpenerPolicy = "same-origin";
    headers.crossOriginResourcePolicy = "same-site";
    // std::map sorts by key, so camera comes before geolocation whatever the order here.
    headers.permissionsPolicy =
        std::map<std::string, std::string>{{"geolocation", "()"}, {"camera", "(self)"}};
    headers.serviceWorkerAllowed = "/";
    headers.timingAllowOrigin = std::vector<std::string>{"https://a.example"};
    headers.xContentTypeOptions = "nosniff";
    // A pair is written as key, space, value, and pairs are joined by "; ". The empty pair sorts
    // first and becomes a single space, so the value reads " ; a 1; b 2".
    headers.custom = std::map<std::string, std::string>{{"b", "2"}, {"a", "1"}, {"", ""}};
    return headers;
}

TEST(ContentAnswer, ExtraHeadersComeFirstInTheirFixedOrder) {
    // List items are joined by ", ". The custom header is the last of the extra ones, and the
    // origin and type close the list.
    const HeaderList expected = {
        {"Access-Control-Allow-Credentials", "true"},
        {"Access-Control-Allow-Headers", "Content-Type, X-Token"},
        {"Access-Control-Allow-Methods", "GET, POST, PUT"},
        {"Access-Control-Expose-Headers", ""},
        {"Access-Control-Max-Age", "600"},
        {"Cross-Origin-Embedder-Policy", "require-corp"},
        {"Cross-Origin-Opener-Policy", "same-origin"},
        {"Cross-Origin-Resource-Policy", "same-site"},
        {"Permissions-Policy", "camera (self); geolocation ()"},
        {"Service-Worker-Allowed", "/"},
        {"Timing-Allow-Origin", "https://a.example"},
        {"X-Content-Type-Options", "nosniff"},
        {"Casement-Custom-Header", " ; a 1; b 2"},
        {"Access-Control-Allow-Origin", "http://casement.localhost"},
        {"Content-Type", "text/html"},
    };
    const HttpResponse response = answerContentRequest(
        ContentStore(compiledContent()), hostPerScheme, allExtraHeaders(), "casement://localhost/");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.headers, expected);
    EXPECT_EQ(response.body, indexPage);
}

// Fields left unset give no header at all, unlike the empty list in allExtraHeaders.
TEST(ContentAnswer, OnlyTheConfiguredExtraHeadersAreSent) {
    ResponseHeaders headers;
    headers.crossOriginOpenerPolicy = "same-origin";
    // A single text is sent as it stands, with no key or separator.
    headers.custom = "yes";
    const HttpResponse response = answerContentRequest(
        ContentStore(compiledContent()), hostPerScheme, headers, "casement://localhost/style.css");
    const HeaderList expected = {
        {"Cross-Origin-Opener-Policy", "same-origin"},
        {"Casement-Custom-Header", "yes"},
        {"Access-Control-Allow-Origin", "http://casement.localhost"},
        {"Content-Type", "text/css"},
    };
    EXPECT_EQ(response.headers, expected);
}

// One bad value fails the whole answer with status 500, though the page exists, and the body names
// the header but not its value.
TEST(ContentAnswer, ExtraHeaderThatIsNotHeaderTextFailsTheAnswer) {
    struct Case {
        ResponseHeaders headers;
        std::string body;
    };
    std::vector<Case> cases(3);
    cases[0].headers.custom = "a\r\nSet-Cookie: session=1";
    cases[0].body = "invalid value for header Casement-Custom-Header";
    cases[1].headers.xContentTypeOptions = "nosniff";
    // "ok" would pass and the second item does not, so one bad item spoils the header. The valid
    // xContentTypeOptions is not sent either.
    cases[1].headers.permissionsPolicy = std::vector<std::string>{"ok", "caf\xC3\xA9"};
    cases[1].body = "invalid value for header Permissions-Policy";
    // The explicit length keeps the NUL, which would otherwise end the text after "a".
    cases[2].headers.accessControlAllowHeaders =
        std::map<std::string, std::string>{{"x", std::string("a\0b", 3)}};
    cases[2].body = "invalid value for header Access-Control-Allow-Headers";
    for (const Case& c : cases) {
        const HttpResponse response = answerContentRequest(
            ContentStore(compiledContent()), hostPerScheme, c.headers, "casement://localhost/");
        EXPECT_EQ(response.status, 500);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.headers, failureHeaders("http://casement.localhost"));
    }
}

// Even valid extra headers are dropped when the asset is missing: the answer has just the type and
// the origin.
TEST(ContentAnswer, MissingAssetAnswerLeavesTheExtraHeadersOut) {
    const HttpResponse response = answerContentRequest(ContentStore({}), hostPerScheme,
                                                       allExtraHeaders(), "casement://localhost/");
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.headers, failureHeaders("http://casement.localhost"));
    EXPECT_EQ(response.body, "asset not found: index.html");
}

} // namespace
} // namespace vimlo
