#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conveniences/page_close.h"

namespace vimlo {
namespace {

using Step = PageClose::Step;

// What happens, in order, and what the rule answers to each: "close" a close request with a
// page that can answer, "close-no-page" one without, "let-go" the page letting go (true when
// it answers a close), "question" the page asking the user, "leave" and "stay" the user's
// answer, "time" the page's time running out.
struct Event {
    std::string what;
    int expected; // a Step, or for "let-go" whether it answers a close
};

int apply(PageClose& close, const std::string& what) {
    if (what == "close") {
        return int(close.closeRequested(true));
    }
    if (what == "close-no-page") {
        return int(close.closeRequested(false));
    }
    if (what == "let-go") {
        return close.pageLetGo();
    }
    if (what == "question") {
        close.questionShown();
        return -1;
    }
    if (what == "leave" || what == "stay") {
        return int(close.questionAnswered(what == "leave"));
    }
    return int(close.answerTimeRanOut());
}

TEST(PageClose, ThePageIsAskedOnceAndCannotHoldTheClose) {
    constexpr int closeWindow = int(Step::CloseWindow), ask = int(Step::AskPage),
                  time = int(Step::TimePage), wait = int(Step::Wait), none = -1;
    struct Case {
        const char* name;
        std::vector<Event> events;
    };
    const Case cases[] = {
        {"no handler: the page lets go",
         {{"close", ask}, {"let-go", true}, {"close", closeWindow}}},
        {"no page shown closes at once", {{"close-no-page", closeWindow}}},
        {"stuck page: the time runs out", {{"close", ask}, {"close", wait}, {"time", closeWindow}}},
        {"the user leaves",
         {{"close", ask}, {"question", none}, {"time", wait}, {"leave", time}, {"let-go", true}}},
        {"the page unloads too long after leave",
         {{"close", ask}, {"question", none}, {"leave", time}, {"time", closeWindow}}},
        {"the user stays, and the next close asks again",
         {{"close", ask},
          {"question", none},
          {"close", wait},
          {"stay", wait},
          {"time", wait},
          {"close", ask}}},
        {"a page closing itself is no window close", {{"let-go", false}, {"close", ask}}},
        {"a navigation's question is not the close's",
         {{"question", none}, {"leave", wait}, {"stay", wait}, {"close", ask}}},
    };
    for (const Case& c : cases) {
        PageClose close;
        for (std::size_t at = 0; at < c.events.size(); ++at) {
            EXPECT_EQ(apply(close, c.events[at].what), c.events[at].expected)
                << c.name << ", event " << at << " (" << c.events[at].what << ")";
        }
    }
}

} // namespace
} // namespace vimlo
