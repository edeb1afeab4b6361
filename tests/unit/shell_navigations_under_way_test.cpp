/*
 * Replays reports of navigations starting, committing and ending, and checks after each whether
 * one is still under way. Ids tie the reports together: an end removes its own navigation, a
 * commit also removes those started before it, and an end or commit with an unknown id changes
 * nothing. A separate test clears two open navigations at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/navigations_under_way.h"

namespace vimlo {
namespace {

// What the engine reports, in order, as "start 1", "commit 1" or "end 1", and whether a
// navigation is under way after each report.
struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::uint64_t>> reports;
    // Needs one entry per report: the loop uses the same index for both lists and does not compare
    // their lengths.
    std::vector<bool> underWay;
};

TEST(NavigationsUnderWay, FollowsEachNavigationToItsOwnEnd) {
    const Case cases[] = {
        {"one navigation commits, then completes",
         {{"start", 1}, {"commit", 1}, {"end", 1}},
         {true, false, false}},
        {"one navigation fails without a document", {{"start", 1}, {"end", 1}}, {true, false}},
        {"the first one's end leaves the second under way",
         {{"start", 1}, {"start", 2}, {"end", 1}, {"commit", 2}, {"end", 2}},
         {true, true, true, false, false}},
        {"the second one's end leaves the first under way",
         {{"start", 1}, {"start", 2}, {"end", 2}, {"end", 1}},
         {true, true, true, false}},
        {"a commit ends the navigations started before it, whose ends may never come",
         {{"start", 1}, {"start", 2}, {"commit", 2}, {"end", 1}},
         {true, true, false, false}},
        {"a commit leaves the navigations started after it under way",
         {{"start", 1}, {"start", 2}, {"commit", 1}, {"end", 1}, {"end", 2}},
         {true, true, true, true, false}},
        {"an end of a navigation never started changes nothing",
         {{"start", 2}, {"end", 7}, {"commit", 7}},
         {true, true, true}},
        {"a start reported twice needs one end",
         {{"start", 3}, {"start", 3}, {"end", 3}},
         {true, true, false}},
    };
    for (const Case& test : cases) {
        NavigationsUnderWay navigations;
        for (std::size_t i = 0; i < test.reports.size(); ++i) {
            const auto& [report, id] = test.reports[i];
            if (report == "start") {
                navigations.started(id);
            } else if (report == "commit") {
                navigations.committed(id);
            } else {
                // Any word other than start and commit lands here, so a misspelt report would
                // count as an end.
                navigations.ended(id);
            }
            // For start 1, start 2, commit 1, end 1, end 2, the commit takes out 1 but leaves 2,
            // so any() stays true until the last report.
            EXPECT_EQ(navigations.any(), test.underWay[i])
                << test.name << ", after report " << i + 1 << " (" << report << " " << id << ")";
        }
    }
}

TEST(NavigationsUnderWay, ClearEndsThemAll) {
    NavigationsUnderWay navigations;
    navigations.started(1);
    navigations.started(2);
    navigations.clear();
    EXPECT_FALSE(navigations.any());
}

} // namespace
} // namespace vimlo
