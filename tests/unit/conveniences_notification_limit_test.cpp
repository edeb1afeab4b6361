/*
 * Checks a sliding limit on notifications: mayShow lets ten through per ten seconds and remembers
 * only those it let through. The caller passes the time in, so the tests cover many seconds
 * without waiting. tooManyOnScreen is a separate, static check on how many are visible at once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "conveniences/notification_limit.h"

namespace vimlo {
namespace {

TEST(NotificationLimit, APageGetsTenThroughInTenSecondsAndTheRestAreClosed) {
    // The page asks `times` times at `atMs`; each answer is `shown`.
    struct Ask {
        // Counted from the start of the case, not from the ask before it.
        int atMs;
        int times;
        bool shown;
    };
    struct Case {
        const char* name;
        std::vector<Ask> asks;
    };
    // Places come free one by one. In the second case one is taken at 0 and nine at 100, so at
    // 10000 one ask passes and the next is refused, and the other nine places return at 10100.
    const Case cases[] = {
        {"ten at once go through, the rest of the period is closed",
         {{0, 10, true}, {0, 1, false}, {9999, 1, false}}},
        {"a place comes free exactly a period after the one that took it",
         {{0, 1, true}, {100, 9, true}, {10000, 1, true}, {10000, 1, false}, {10100, 9, true}}},
        {"the closed ones do not count against the page",
         {{0, 10, true}, {1000, 1, false}, {5000, 1, false}, {9000, 1, false}, {10000, 10, true}}},
        {"one a second is never closed",
         {{0, 1, true},
          {1000, 1, true},
          {2000, 1, true},
          {3000, 1, true},
          {4000, 1, true},
          {5000, 1, true},
          {6000, 1, true},
          {7000, 1, true},
          {8000, 1, true},
          {9000, 1, true},
          {10000, 1, true},
          {11000, 1, true}}},
    };
    for (const Case& c : cases) {
        // The limit carries state from ask to ask, so each case needs its own.
        NotificationLimit limit;
        const auto start = NotificationLimit::Clock::time_point{};
        for (const Ask& ask : c.asks) {
            for (int i = 0; i < ask.times; ++i) {
                EXPECT_EQ(limit.mayShow(start + std::chrono::milliseconds(ask.atMs)), ask.shown)
                    << c.name << ", at " << ask.atMs << " ms, ask " << i + 1;
            }
        }
    }
}

TEST(NotificationLimit, TheOldestGoesOnceMoreThanTenAreOnScreen) {
    EXPECT_FALSE(NotificationLimit::tooManyOnScreen(NotificationLimit::shownAtMost));
    EXPECT_TRUE(NotificationLimit::tooManyOnScreen(NotificationLimit::shownAtMost + 1));
}

} // namespace
} // namespace vimlo
