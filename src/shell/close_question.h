#pragma once

#include <chrono>

namespace vimlo {

// How a window's close request asks its page first, as a browser asks before a tab with
// unsaved work closes, without letting the page hold the close. The same rule on every
// system; the backend reports what happened and does the step it is handed:
//
//   close request ─► no document to ask (no web view, no document yet, or one being left
//   │                already): Close
//   └► CheckPage: the backend runs a trivial script in the page; it must come back within
//      answerTime, else the page is stuck (or its process gone) and the window closes
//      └► AskPage: the backend makes the engine run the page's `beforeunload` (its own
//         localized "leave page?" question when the page asks and the user interacted
//         with it); the page letting go closes the window; the page's scripts running
//         again without it means the user chose Stay, and the next close request asks anew.
//
// At most one question per close request: a close request while one is being checked or
// asked does nothing. The page's answer "leave" (the asking navigation starting) closes the
// window whenever it comes, until the page moves on to another navigation or document.
// Main thread only; the backend owns the timers and hands back the round they belong to,
// so a timer or script of an earlier request finds nothing to do.
class CloseQuestion {
  public:
    // How long a page may take to answer a trivial script before a close goes ahead.
    static constexpr std::chrono::milliseconds answerTime{3000};

    // What the window shows when its close is requested.
    enum class Page {
        None,     // no web view, or no document has been committed yet (or the page closed it)
        Changing, // a main-frame navigation is under way: the document being left let go
        Shown,    // a document that may ask
    };

    enum class Step {
        Close,     // destroy the window now
        CheckPage, // run a trivial script; report pageResponded or, after answerTime, overdue
        AskPage,   // make the engine run the page's beforeunload; report leaving or settled
        Nothing,
    };

    // The window's close request (its close button, Alt+F4, the system menu, logout).
    Step closeRequested(Page page);
    // The check's script of `round` came back.
    Step pageResponded(unsigned round);
    // answerTime passed since the check of `round` started.
    Step answerOverdue(unsigned round);
    // The page let go: the navigation that asked it started. Close while a question is out.
    Step leaving();
    // The page's scripts run again after the question of `round`: the question is over, and
    // without a leave so far the user chose to stay; the next request asks again.
    void questionSettled(unsigned round);
    // Where the host shows the page's question itself, it knows more: the question of
    // `round` is on screen (the close waits for the user however long) ...
    void questionShown(unsigned round);
    // ... the user chose to stay (the next request asks again) ...
    void stayed(unsigned round);
    // ... and answerTime passed since the page of `round` was asked with no question shown:
    // the page hangs in its beforeunload, and the window closes.
    Step askOverdue(unsigned round);
    // Another navigation started, or another document came: a question out has no answer.
    void pageMovedOn();
    // The page's process ended or its web view went: a close under way goes ahead.
    Step pageGone();

    // The round of the request under way (or of the last one).
    unsigned round() const { return round_; }
    // True while a question is out: the asking navigation starting is the page's answer.
    bool expectsLeave() const { return questionOut_; }
    bool pending() const { return state_ == State::Checking || state_ == State::Asking; }

  private:
    enum class State { Idle, Checking, Asking, Closing };

    Step close();

    State state_ = State::Idle;
    unsigned round_ = 0;
    bool questionOut_ = false;
    bool questionShown_ = false;
};

} // namespace vimlo
