#pragma once

#include <chrono>

namespace vimlo {

// How a close request for a window goes through its page, as in a browser: the page runs
// its beforeunload first and may have the user asked whether to leave, but it cannot hold
// the close. The backend asks the engine, reports what the page did, and does what each step
// returns.
class PageClose {
  public:
    // How long a page may take to answer before the window closes without it (a page stuck
    // in a script, or whose process is gone).
    static constexpr std::chrono::seconds answerTime{3};

    enum class Step {
        CloseWindow, // close the window now
        AskPage,     // ask the page to let go, and report answerTimeRanOut after answerTime
        TimePage,    // report answerTimeRanOut after answerTime (the page is asked already)
        Wait,        // nothing to do: an answer is awaited
    };

    // The user asked to close the window. `pageCanAnswer`: a page is shown whose process
    // runs; without one the window closes at once.
    Step closeRequested(bool pageCanAnswer);
    // The page let go of its window (no question, or the user chose to leave). True when
    // that answers a close request; otherwise the page closed itself.
    bool pageLetGo();
    // The page asks the user whether to leave. The close waits for the user however long.
    void questionShown();
    // The user answered the page's question.
    Step questionAnswered(bool leave);
    // The time given to the page to answer ran out.
    Step answerTimeRanOut();

  private:
    enum class State { Idle, Asking, Questioned, Closing };
    State state_ = State::Idle;
};

} // namespace vimlo
