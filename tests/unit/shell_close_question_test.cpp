/*
 * Plays written sequences of events into a close question and compares the step handed back after
 * each one. For a shown page, a request leads to a check, a response to the asking, and a leave to
 * the close; other rows cover stuck pages, ended processes, repeated requests and late reports.
 * play() turns a table event into the matching call and works out its round, while name() labels
 * the event in a failure message. State builds up along a row, so the order of its events matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/close_question.h"

namespace vimlo {
namespace {

using Page = CloseQuestion::Page;
using Step = CloseQuestion::Step;

// One thing the backend reports, with the step it is handed back. Timers and script
// completions name the round they were started for: 0 is the current one, 1 the one before.
struct Event {
    // The order is tied to the list in name(), which is indexed by these values: a new kind needs
    // its text at the same position there.
    enum Kind {
        Request,
        Responded,
        Overdue,
        Leaving,
        Settled,
        MovedOn,
        Gone,
        Shown,
        Stayed,
        AskOverdue,
    } kind;
    Page page = Page::Shown; // for Request
    int roundsAgo = 0;
    // The default fits the events whose methods return no step, so a row can write just
    // {E::Settled} for them.
    Step expected = Step::Nothing;
};

std::string name(Event::Kind kind) {
    constexpr const char* names[] = {"request",  "responded", "overdue", "leaving", "settled",
                                     "moved-on", "gone",      "shown",   "stayed",  "ask-overdue"};
    return names[kind];
}

Step play(CloseQuestion& question, const Event& event) {
    // Counted back from the round at the moment of the call. After a second checked request,
    // roundsAgo 1 names the first request's round, whose timer must do nothing, while 0 names the
    // one still being checked.
    const unsigned round = question.round() - static_cast<unsigned>(event.roundsAgo);
    switch (event.kind) {
    case Event::Request:
        // With no page, or one already changing, the answer is Close at once; a shown page is
        // checked first. A repeat during the check or the asking gives Nothing, and once the
        // window is closing a repeat gives Close again.
        return question.closeRequested(event.page);
    case Event::Responded:
        return question.pageResponded(round);
    case Event::Overdue:
        return question.answerOverdue(round);
    case Event::Leaving:
        // Takes no round, unlike the timers, which is why a late leave from an earlier request can
        // still close the window while the next one is being checked.
        return question.leaving();
    case Event::Settled:
        // Settling alone does not call the close off: a leave reported after it still gives Close.
        // Only when the page has also moved on does a leave give Nothing.
        question.questionSettled(round);
        return Step::Nothing;
    case Event::MovedOn:
        question.pageMovedOn();
        return Step::Nothing;
    case Event::Gone:
        // Gives Close while the page is checked or asked, and Nothing when no request is open.
        return question.pageGone();
    case Event::Shown:
        // From here the question waits for the user: askOverdue gives Nothing for this round,
        // where without this call it gives Close.
        question.questionShown(round);
        return Step::Nothing;
    case Event::Stayed:
        // Ends the question by itself, with no need for the page to move on, so a leave right
        // after it gives Nothing.
        question.stayed(round);
        return Step::Nothing;
    case Event::AskOverdue:
        return question.askOverdue(round);
    }
    return Step::Nothing;
}

TEST(CloseQuestion, Roads) {
    using E = Event;
    struct Case {
        const char* road;
        std::vector<Event> events;
    };
    // Fields are kind, page, rounds ago and expected step. In rows other than requests,
    // Page::Shown is only a filler needed to reach the later fields, since play() reads the page
    // for requests alone.
    const Case cases[] = {
        {"no web view or no document yet: closes at once",
         {{E::Request, Page::None, 0, Step::Close}}},
        {"a navigation under way: the page being left let go already",
         {{E::Request, Page::Changing, 0, Step::Close}}},
        {"a page with no handler lets go as soon as it is asked",
         {{E::Request, Page::Shown, 0, Step::CheckPage},
          {E::Responded, Page::Shown, 0, Step::AskPage},
          {E::Leaving, Page::Shown, 0, Step::Close}}},
        {"a stuck page does not hold the close",
         {{E::Request, Page::Shown, 0, Step::CheckPage},
          {E::Overdue, Page::Shown, 0, Step::Close},
          {E::Responded, Page::Shown, 0, Step::Nothing}}},
        {"a page whose process ends while checked closes",
         {{E::Request, Page::Shown, 0, Step::CheckPage}, {E::Gone, Page::Shown, 0, Step::Close}}},
        {"a page whose process ends while asked closes",
         {{E::Request, Page::Shown, 0, Step::CheckPage},
          {E::Responded, Page::Shown, 0, Step::AskPage},
          {E::Gone, Page::Shown, 0, Step::Close}}},
        {"a second request while checked or asked brings no second check or question",
         {{E::Request, Page::Shown, 0, Step::CheckPage},
          {E::Request, Page::Shown, 0, Step::Nothing},
          {E::Responded, Page::Shown, 0, Step::AskPage},
          {E::Request, Page::Shown, 0, Step::Nothing},
          {E::Request, Page::None, 0, Step::Nothing},
          {E::Leaving, Page::Shown, 0, Step::Close}}},
        {"Stay keeps the window; the next request asks again; Leave closes",
         {{E::Request, Page::Shown, 0, Step::CheckPage},
          {E::Responded, Page::Shown, 0, Step::AskPage},
          {E::Settled},
          {E::MovedOn},
          {E::Leaving, Page::Shown, 0, Step::Nothing},
          {E::Request, Page::Shown, 0, Step::CheckPage},
          {E::Responded, Page::Shown, 0, Step::AskPage},
          {E::Leaving, Page::Shown, 0, Step::Close}}},
        {"a leave reported after the page ran scripts again still closes",
         {{E::Request, Page::Shown, 0, Step::CheckPage},
          {E::Responded, Page::Shown, 0, Step::AskPage},
          {E::Settled},
          {E::Leaving, Page::Shown, 0, Step::Close}}},
        {"a late leave closes even while the next request is being checked",
         {{E::Request, Page::Shown, 0, Step::CheckPage},
          {E::Responded, Page::Shown, 0, Step::AskPage},
          {E::Settled},
          {E::Request, Page::Shown, 0, Step::CheckPage},
          {E::Leaving, Page::Shown, 0, Step::Close}}},
        {"the page moving on while asked ends the question: the next request asks again",
         {{E::Request, Page::Shown, 0, Step::CheckPage},
          {E::Responded, Page::Shown, 0, Step::AskPage},
          {E::MovedOn},
          {E::Settled},
          {E::Request, Page::Shown, 0, Step::CheckPage}}},
        {"timers and answers of an earlier request find nothing to do",
         {{E::Request, Page::Shown, 0, Step::CheckPage},
          {E::Responded, Page::Shown, 0, Step::AskPage},
          {E::Settled},
          {E::MovedOn},
          {E::Request, Page::Shown, 0, Step::CheckPage},
          {E::Overdue, Page::Shown, 1, Step::Nothing},
          {E::Responded, Page::Shown, 1, Step::Nothing},
          {E::Responded, Page::Shown, 0, Step::AskPage}}},
        {"the page's own navigation while nothing is asked is no leave",
         {{E::Leaving, Page::Shown, 0, Step::Nothing},
          {E::Gone, Page::Shown, 0, Step::Nothing},
          {E::Request, Page::Shown, 0, Step::CheckPage}}},
        {"where the question is the host's: a page hanging in its beforeunload does not hold "
         "the close",
         {{E::Request, Page::Shown, 0, Step::CheckPage},
          {E::Responded, Page::Shown, 0, Step::AskPage},
          {E::AskOverdue, Page::Shown, 1, Step::Nothing},
          {E::AskOverdue, Page::Shown, 0, Step::Close}}},
        {"where the question is the host's: it waits for the user, Stay ends it, and the page "
         "closing itself afterwards is no leave",
         {{E::Request, Page::Shown, 0, Step::CheckPage},
          {E::Responded, Page::Shown, 0, Step::AskPage},
          {E::Shown},
          {E::AskOverdue, Page::Shown, 0, Step::Nothing},
          {E::Stayed},
          {E::Leaving, Page::Shown, 0, Step::Nothing},
          {E::Request, Page::Shown, 0, Step::CheckPage},
          {E::Responded, Page::Shown, 0, Step::AskPage},
          {E::Shown},
          {E::Leaving, Page::Shown, 0, Step::Close}}},
        {"a window closing stays closing",
         {{E::Request, Page::None, 0, Step::Close},
          {E::Request, Page::Shown, 0, Step::Close},
          {E::Leaving, Page::Shown, 0, Step::Nothing}}},
    };
    for (const Case& c : cases) {
        CloseQuestion question;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const Event& event = c.events[i];
            // A mismatch does not stop the row, so later failures in the same row may only follow
            // from the first one.
            EXPECT_EQ(play(question, event), event.expected)
                << c.road << ", event " << i << " (" << name(event.kind) << ")";
        }
    }
}

TEST(CloseQuestion, APageHasAFewSecondsToAnswer) {
    // count() is in the constant's own unit, so a change of unit fails here even if the length of
    // time stays the same.
    EXPECT_EQ(CloseQuestion::answerTime.count(), 3000);
}

} // namespace
} // namespace vimlo
