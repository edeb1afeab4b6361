#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conveniences/page_dialog_limit.h"

namespace vimlo {
namespace {

TEST(PageDialogLimit, FromTheSecondDialogOnTheUserMayStopThemUntilTheNextDocument) {
    // "ask": the document asks for a dialog, with what the rule answers ("show", "offer": show
    // with the offer to stop, "none": answered without showing); "stop": the user stops them;
    // "new": another document.
    struct Step {
        std::string what;
        std::string expected;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the first is shown plainly, the next ones with the offer",
         {{"ask", "show"}, {"ask", "offer"}, {"ask", "offer"}}},
        {"stopped: answered without showing",
         {{"ask", "show"}, {"ask", "offer"}, {"stop", ""}, {"ask", "none"}, {"ask", "none"}}},
        {"a new document starts afresh",
         {{"ask", "show"},
          {"ask", "offer"},
          {"stop", ""},
          {"new", ""},
          {"ask", "show"},
          {"ask", "offer"}}},
    };
    for (const Case& c : cases) {
        PageDialogLimit limit;
        for (const Step& step : c.steps) {
            if (step.what == "stop") {
                limit.stopped();
            } else if (step.what == "new") {
                limit.documentChanged();
            } else {
                const PageDialogLimit::Decision decision = limit.asked();
                const std::string got = !decision.show         ? "none"
                                        : decision.offerToStop ? "offer"
                                                               : "show";
                EXPECT_EQ(got, step.expected) << c.name;
            }
        }
    }
}

} // namespace
} // namespace vimlo
