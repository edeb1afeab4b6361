/*
 * Checks that generated bridge keys have the right form and do not repeat, and that comparison
 * accepts the exact key alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "access/bridge_key.h"
#include "access/z85.h"

namespace vimlo {
namespace {

TEST(BridgeKey, IsTwentyZ85CharactersFreshEachTime) {
    std::set<std::string> keys;
    for (int i = 0; i < 8; ++i) {
        const Result<std::string> made = makeBridgeKey();
        ASSERT_TRUE(made) << made.error();
        ASSERT_EQ(made->size(), 20u);
        const auto bytes = z85Decode(*made);
        ASSERT_TRUE(bytes) << "not Z85";
        // Z85 turns five characters into four bytes, so 20 characters carry 16.
        EXPECT_EQ(bytes->size(), 16u);
        keys.insert(*made);
    }
    // The set drops duplicates, so a repeated key would leave fewer than eight.
    EXPECT_EQ(keys.size(), 8u);
}

TEST(BridgeKey, MatchesOnlyTheExactKey) {
    const std::string key = "0123456789abcdefghij";
    struct Case {
        std::string given;
        bool matches;
    };
    // Near misses: a last letter differing only in case, a changed first character, one character
    // too few and one too many.
    const Case cases[] = {
        {key, true},
        {"0123456789abcdefghiJ", false},
        {"1123456789abcdefghij", false},
        {"0123456789abcdefghi", false},
        {"0123456789abcdefghij0", false},
        {"", false},
        {std::string(20, '\0'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bridgeKeyMatches(key, c.given), c.matches) << c.given;
    }
}

} // namespace
} // namespace vimlo
