#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "content/content_store.h"

namespace vimlo {
namespace {

// The Persian texts are spelled by code point: the Persian letter forms yeh (U+06CC) and
// kaf (U+06A9) look like the Arabic ones (U+064A, U+0643), and the status line's one
// U+2026 like three full stops, so an editor or a copy can swap them unseen.
constexpr std::string_view statusText = "\u062F\u0631 \u062D\u0627\u0644 \u0627\u062A\u0635\u0627"
                                        "\u0644 \u0628\u0647 \u0633\u0631\u0648\u0631\u2026";
constexpr std::string_view buttonText = "\u062A\u0644\u0627\u0634 \u062F\u0648\u0628\u0627\u0631"
                                        "\u0647";
constexpr std::string_view failureText =
    "\u0627\u062A\u0635\u0627\u0644 \u0628\u0631\u0642\u0631\u0627\u0631 \u0646\u0634\u062F. "
    "\u0627\u06CC\u0646\u062A\u0631\u0646\u062A \u0631\u0627 \u0628\u0631\u0631\u0633\u06CC "
    "\u06A9\u0646 \u0648 \u062F\u0648\u0628\u0627\u0631\u0647 \u0627\u0645\u062A\u062D\u0627"
    "\u0646 \u06A9\u0646.";

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// The start page as the program serves it: decoded from the compiled-in content store.
std::string startPage() {
    const std::optional<std::string> page = ContentStore(compiledContent()).lookup("/index.html");
    EXPECT_TRUE(page.has_value());
    return page.value_or("");
}

TEST(StartPage, ShowsItsTitleAndPersianTextsByteForByte) {
    const std::string page = startPage();
    const std::string pinned[] = {
        "<title>Zorvel Vimlo</title>",
        "<h2>Zorvel Vimlo</h2>",
        "<p>" + std::string(statusText) + "</p>",
        "<button onclick=\"go()\">" + std::string(buttonText) + "</button>",
        "m.textContent = \"" + std::string(failureText) + "\";",
    };
    for (const std::string& element : pinned) {
        EXPECT_EQ(occurrences(page, element), 1u) << element;
    }
}

TEST(StartPage, HasOneEllipsisAndNoArabicLetterForms) {
    const std::string page = startPage();
    const struct {
        std::string_view character;
        std::size_t count;
    } characters[] = {
        {"\u2026", 1}, // the status line's ellipsis, nowhere else
        {"...", 0},    // never three full stops instead
        {"\u064A", 0}, // Arabic yeh
        {"\u0643", 0}, // Arabic kaf
        {"\u0649", 0}, // alef maksura, the other yeh look-alike
    };
    for (const auto& [character, count] : characters) {
        EXPECT_EQ(occurrences(page, character), count) << testing::PrintToString(character);
    }
}

} // namespace
} // namespace vimlo
