/*
 * Checks when the bar about a stuck page shows. UnresponsivePage is told when the engine reports a
 * stop or an answer and when the user chooses to wait, and derives from the time passed in whether
 * the bar is up and when that will next change. The tests step through seconds without a timer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conveniences/unresponsive_page.h"

namespace vimlo {
namespace {

using Clock = UnresponsivePage::Clock;

// At `second`, what the engine or the user did ("unresponsive", "responsive", "wait", or
// nothing), then whether the bar shows and how many seconds on it may change by itself
// (-1: nothing pending).
struct Moment {
    int second;
    std::string what;
    bool shown;
    int changesIn;
};

// The bar is due 2 seconds after a stop, and Wait moves that to 10 seconds from the moment it is
// chosen: 3 becomes 13. A repeated report at 3 does not take the bar away or restart the count. An
// answer also clears a pending Wait, so the stop at 6 brings the bar at 8 and not at 14.
TEST(UnresponsivePage, TheBarComesAfterAWhileWaitPutsItOffAndAnAnswerEndsIt) {
    struct Case {
        const char* name;
        std::vector<Moment> moments;
    };
    const Case cases[] = {
        {"a page busy for a moment gets no bar",
         {{0, "unresponsive", false, 2}, {1, "responsive", false, -1}, {5, "", false, -1}}},
        {"a page that stays stuck gets the bar",
         {{0, "unresponsive", false, 2}, {2, "", true, -1}, {3, "unresponsive", true, -1}}},
        {"Wait puts it off, and it comes back while the page stays stuck",
         {{0, "unresponsive", false, 2},
          {3, "wait", false, 10},
          {12, "", false, 1},
          {13, "", true, -1}}},
        {"an answer ends it, and the next stop starts anew",
         {{0, "unresponsive", false, 2},
          {4, "wait", false, 10},
          {5, "responsive", false, -1},
          {6, "unresponsive", false, 2},
          {8, "", true, -1}}},
        {"Wait while the page answers keeps nothing", {{0, "wait", false, -1}, {1, "", false, -1}}},
    };
    for (const Case& c : cases) {
        UnresponsivePage page;
        const Clock::time_point start{};
        for (const Moment& moment : c.moments) {
            const Clock::time_point now = start + std::chrono::seconds(moment.second);
            // The event is applied before the bar is looked at, so a row shows the state just
            // after it. An empty string changes nothing and only lets time pass.
            if (moment.what == "unresponsive") {
                page.unresponsive(now);
            } else if (moment.what == "responsive") {
                page.responsive();
            } else if (moment.what == "wait") {
                page.userWaits(now);
            }
            EXPECT_EQ(page.barShown(now), moment.shown) << c.name << " at " << moment.second;
            const auto next = page.nextChange(now);
            // An empty next change maps to -1 and must not be dereferenced. The cast cuts off
            // fractions, which loses nothing here as the moments and delays are whole seconds.
            EXPECT_EQ(
                next ? int(std::chrono::duration_cast<std::chrono::seconds>(*next - now).count())
                     : -1,
                moment.changesIn)
                << c.name << " at " << moment.second;
        }
    }
}

} // namespace
} // namespace vimlo
