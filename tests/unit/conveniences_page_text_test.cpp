/*
 * Checks how text supplied by a page is prepared for display. shownLink turns hidden characters
 * into percent escapes, so that the reader sees what the link really holds, whereas the
 * notification functions remove them or put a space in their place. Both shorten by code points
 * and mark the cut with an ellipsis. escapedMarkup drops nothing and only replaces the characters
 * that markup gives a meaning.
 */
#include <gtest/gtest.h>

#include <string>

#include "conveniences/page_text.h"

namespace vimlo {
namespace {

TEST(PageText, LinksShowHiddenCodePointsAsEscapesAndKeepBothEndsWhenShortened) {
    const std::string longAddress = "mailto:" + std::string(100, 'a') + "@evil.example";
    struct Case {
        std::string link;
        std::size_t maxLength;
        std::string shown;
    };
    // The limit counts shown code points, ellipsis included: "tel:" with three two-byte digits is
    // exactly 7 and stays whole. With limit 20, the nine-character escape does not fit beside
    // "abcdefgh" in its half, so it is dropped and only 17 are shown.
    const Case cases[] = {
        {"mailto:a@b.example", 80, "mailto:a@b.example"},
        {"x-hostile:--version", 80, "x-hostile:--version"},
        // The right-to-left override that would make "fdp.exe" read "exe.pdf".
        {"help:\u202Efdp.exe", 80, "help:%E2%80%AEfdp.exe"},
        {"a\u2066b\u200Bc\uFEFFd", 80, "a%E2%81%A6b%E2%80%8Bc%EF%BB%BFd"},
        {"tel:1\n2\x7F", 80, "tel:1%0A2%7F"},
        {"a\xFF"
         "b",
         80, "a\uFFFDb"},
        {"tel:\u06F1\u06F2\u06F3", 7, "tel:\u06F1\u06F2\u06F3"},
        {longAddress, 20, "mailto:aaa…l.example"},
        // An escape goes whole or not at all.
        {"abcdefgh\u202Eijklmnop", 12, "abcdef…lmnop"},
        {"abcdefgh\u202Eijklmnop", 20, "abcdefgh…ijklmnop"},
        {"abcdef", 1, "…"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownLink(c.link, c.maxLength), c.shown) << c.link;
    }
}

TEST(PageText, NotificationsArePlainShortTextUnderTheSitesName) {
    struct Case {
        std::string site;
        std::string title;
        std::string shown;
    };
    // Site and title are shortened separately: the site in the middle, to 20 + 1 + 19 = 40 code
    // points, the title at its end, to 99 + 1 = 100. An empty site leaves out the colon too.
    const Case titles[] = {
        {"service.example", "System", "service.example: System"},
        {"", "fdp\u202E.exe", "fdp.exe"},
        {"", "a\nb\tc\u2028d", "a b c d"},
        {"", "a\u200Db\uFEFF\u2066c\u2069\x07", "abc"},
        {"", "<b>bold</b>", "<b>bold</b>"},
        {"", std::string(10001, 'x'), std::string(99, 'x') + "…"},
        {std::string(50, 's'), "t", std::string(20, 's') + "…" + std::string(19, 's') + ": t"},
    };
    for (const Case& c : titles) {
        EXPECT_EQ(notificationTitle(c.site, c.title), c.shown) << c.title;
    }
    struct BodyCase {
        std::string body;
        std::string shown;
    };
    // Unlike titles, bodies keep their line breaks, and they may run to 500 code points.
    const BodyCase bodies[] = {
        {"first line\nsecond line", "first line\nsecond line"},
        {"\u2067evil\u2069 \u202Dtext", "evil text"},
        {"\x01\x1B[31mred", "[31mred"},
        {std::string(10001, 'y'), std::string(499, 'y') + "…"},
    };
    for (const BodyCase& c : bodies) {
        EXPECT_EQ(notificationBody(c.body), c.shown) << c.body;
    }
    // Cut by code points, never inside one.
    std::string persian;
    // 600 two-byte letters make 1200 bytes, so a limit counted in bytes would keep only about 250
    // letters instead of 499.
    for (int at = 0; at < 600; ++at) {
        persian += "\u0645";
    }
    std::string cut;
    for (int at = 0; at < 499; ++at) {
        cut += "\u0645";
    }
    EXPECT_EQ(notificationBody(persian), cut + "…");
}

TEST(PageText, MarkupEscapesKeepTheTextAsWritten) {
    // The ampersand is escaped too, so text must pass through once only: a second pass would turn
    // "&lt;" into "&amp;lt;".
    EXPECT_EQ(escapedMarkup("<b>Tom & \"Jerry's\"</b> <a href=x>"),
              "&lt;b&gt;Tom &amp; &quot;Jerry&apos;s&quot;&lt;/b&gt; &lt;a href=x&gt;");
    EXPECT_EQ(escapedMarkup("plain"), "plain");
}

} // namespace
} // namespace vimlo
