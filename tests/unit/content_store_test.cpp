/*
 * Covers contentKey, which turns a path into a key with one leading slash, and ContentStore, which
 * finds the entry for a key and decompresses its Brotli bytes. The store tests use the entries of
 * compiledContent(), either whole or copied through storedBytes and then damaged. lookup does not
 * normalise its argument, so it needs a finished key: "style.css" without the slash finds nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/content_key.h"
#include "content/content_store.h"

namespace vimlo {
namespace {

TEST(ContentKey, SplitsAtBothSlashesDropsEmptyAndDotSegmentsKeepsDotDot) {
    // A ".." segment is kept as plain text and never resolved against the segment before it, and a
    // path with no segments left becomes "/".
    const std::pair<const char*, const char*> cases[] = {
        {"index.html", "/index.html"},
        {"/index.html", "/index.html"},
        {"a/./b", "/a/b"},
        {"a//b\\c", "/a/b/c"},
        {"../x", "/../x"},
        {"", "/"},
        {"/", "/"},
        {"./", "/"},
        {"docs/", "/docs"},
    };
    for (const auto& [path, key] : cases) {
        EXPECT_EQ(contentKey(path), key) << path;
    }
}

// The fixture store's compressed bytes of one key, copied so a test can damage them.
std::vector<std::uint8_t> storedBytes(std::string_view key) {
    for (const ContentEntry& entry : compiledContent()) {
        if (entry.key == key) {
            return {entry.brotli.begin(), entry.brotli.end()};
        }
    }
    // ADD_FAILURE records the failure but does not leave the function, so a return value is still
    // needed.
    ADD_FAILURE() << "fixture has no entry " << key;
    return {};
}

TEST(ContentStore, FindsEntriesByExactKeyOnly) {
    const ContentStore store(compiledContent());
    EXPECT_EQ(store.lookup("/style.css"), "body { color: red; }\n");
    EXPECT_EQ(store.lookup("/docs/index.html"), "docs index\n");
    EXPECT_EQ(store.lookup("/Style.css"), std::nullopt);
    EXPECT_EQ(store.lookup("style.css"), std::nullopt);
    EXPECT_EQ(store.lookup("/docs"), std::nullopt);
}

TEST(ContentStore, DecodesTheStoredBytesOnEveryLookup) {
    std::vector<std::uint8_t> bytes = storedBytes("/style.css");
    // The test relies on the entry viewing bytes rather than copying them: the fill below changes
    // the buffer in place, and the store must see it.
    const ContentEntry entries[] = {{"/style.css", bytes}};
    const ContentStore store(entries);
    const std::optional<std::string> first = store.lookup("/style.css");
    ASSERT_EQ(first, "body { color: red; }\n");

    // A store that kept the first result would still hand out the old text.
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    EXPECT_NE(store.lookup("/style.css"), first);
}

TEST(ContentStore, EntryThatDoesNotDecodeCountsAsAbsent) {
    const std::vector<std::uint8_t> whole = storedBytes("/index.html");
    std::vector<std::uint8_t> trailing = whole;
    trailing.push_back('x');
    // The row with a trailing byte holds a complete stream, so a decoder that merely stops at the
    // end of the stream would accept it; lookup has to refuse leftover input as well.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)},
        {whole.begin(), whole.end() - 1},
        trailing,
        {'n', 'o', 't', ' ', 'b', 'r'},
        {},
    };
    for (const std::vector<std::uint8_t>& bytes : damaged) {
        const ContentEntry entries[] = {{"/index.html", bytes}};
        EXPECT_EQ(ContentStore(entries).lookup("/index.html"), std::nullopt)
            << "stored bytes: " << testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace vimlo
