/*
 * Checks the text helpers for addresses and headers: UTF-8 repair, percent-decoding, and header
 * validation, joining, lookup and reason phrases. They work on raw bytes, so some inputs hold
 * ill-formed sequences or a NUL, which needs a std::string with an explicit length.
 */
#include <gtest/gtest.h>

#include "http/header_text.h"
#include "text/percent.h"
#include "text/utf8.h"

namespace vimlo {
namespace {

// U+FFFD, the replacement character, in its three UTF-8 bytes.
const std::string fffd = "\xEF\xBF\xBD";

TEST(Utf8, RepairsEachMaximalIllFormedSubpartWithOneReplacement) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A cut-off sequence counts once: E2 82 could still have become a character, so it gives one
    // replacement. ED cannot be followed by A0, so ED A0 80 gives three.
    const Case cases[] = {
        {"plain ascii", "plain ascii"},
        {"\xD8\xA7\xDB\x8C", "\xD8\xA7\xDB\x8C"}, // Persian alef, yeh
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, // four-byte emoji
        {"a\xFF"
         "b",
         "a" + fffd + "b"}, // never-valid byte
        {"\xC3", fffd},     // truncated at the end
        {"\xE2\x82", fffd}, // truncated three-byte
        {"\xE2\x82"
         "A",
         fffd + "A"},                                     // cut off by ASCII
        {"\xC0\xAF", fffd + fffd},                        // overlong: two subparts
        {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // beyond U+10FFFF
        {"\x80\x80", fffd + fffd},                        // lone continuations
        {std::string("a\0b", 3), std::string("a\0b", 3)}, // NUL is valid
    };
    for (const Case& c : cases) {
        EXPECT_EQ(repairUtf8(c.in), c.out) << testing::PrintToString(c.in);
        // A text is valid exactly when repair leaves it unchanged.
        EXPECT_EQ(isValidUtf8(c.in), c.in == c.out) << testing::PrintToString(c.in);
    }
}

TEST(PercentDecode, DecodesValidEscapesAndKeepsTheRest) {
    struct Case {
        const char* in;
        std::string out;
    };
    // An incomplete escape is kept and reading resumes one character later: "%%41" keeps the first
    // "%" and decodes "%41" to "A". "+" stays, as this is not form decoding.
    const Case cases[] = {
        {"%69ndex.html", "index.html"},
        {"a%2Fb%2fc", "a/b/c"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%zz%41", "%zzA"},
        {"%%41", "%A"},
        {"%00", std::string("\0", 1)},
        {"%FF", "\xFF"},
        {"+ stays", "+ stays"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(percentDecode(c.in), c.out) << c.in;
    }
}

TEST(HeaderText, AllowsTabAndVisibleAsciiOnly) {
    EXPECT_TRUE(isHeaderText(""));
    EXPECT_TRUE(isHeaderText("text/html; charset=utf-8"));
    EXPECT_TRUE(isHeaderText("a\tb ~"));
    EXPECT_FALSE(isHeaderText("line\nbreak"));
    EXPECT_FALSE(isHeaderText("cr\r"));
    EXPECT_FALSE(isHeaderText("del\x7F"));
    EXPECT_FALSE(isHeaderText("caf\xC3\xA9"));
    EXPECT_FALSE(isHeaderText(std::string("nul\0", 4)));
}

TEST(HeaderText, BlockKeepsOrderAndLeavesOutValuesThatAreNotText) {
    // The value with CR LF would start a header of its own in the block, so its pair is left out
    // whole.
    const HeaderList headers = {
        {"Access-Control-Allow-Origin", "http://casement.localhost"},
        {"X-Injected", "a\r\nSet-Cookie: x=1"},
        {"Content-Type", "text/html"},
    };
    EXPECT_EQ(headerBlock(headers),
              "Access-Control-Allow-Origin: http://casement.localhost\nContent-Type: text/html\n");
    EXPECT_EQ(headerBlock({}), "");
}

// Codes such as 299 and 0 have no phrase of their own here and give "OK".
TEST(HeaderText, ReasonPhrases) {
    EXPECT_EQ(reasonPhrase(200), "OK");
    EXPECT_EQ(reasonPhrase(405), "Method Not Allowed");
    EXPECT_EQ(reasonPhrase(500), "Internal Server Error");
    EXPECT_EQ(reasonPhrase(404), "Not Found");
    EXPECT_EQ(reasonPhrase(299), "OK");
    EXPECT_EQ(reasonPhrase(0), "OK");
}

// Both entries match, so list order decides.
TEST(Headers, FindIgnoresCaseAndTakesTheFirst) {
    const HeaderList headers = {{"origin", "a"}, {"Origin", "b"}};
    EXPECT_EQ(findHeader(headers, "ORIGIN"), "a");
    EXPECT_FALSE(findHeader(headers, "Content-Type"));
}

} // namespace
} // namespace vimlo
