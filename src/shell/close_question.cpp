/*
 * A state machine that decides when a window may close, handing each next step back to its caller.
 * A request moves Idle to Checking, a page response moves it to Asking, and a leave, a timeout or
 * a lost page ends in Closing. Reports that carry a round count only if it is the current one and
 * the state still fits.
 */
#include "shell/close_question.h"

namespace vimlo {

// Closing is final: no method leaves it, and further close requests get Close again.
CloseQuestion::Step CloseQuestion::close() {
    state_ = State::Closing;
    questionOut_ = false;
    return Step::Close;
}

CloseQuestion::Step CloseQuestion::closeRequested(Page page) {
    switch (state_) {
    case State::Checking:
    case State::Asking:
        return Step::Nothing; // one question per request: this one is still out
    case State::Closing:
        return Step::Close;
    case State::Idle:
        break;
    }
    if (page != Page::Shown) {
        return close();
    }
    ++round_;
    questionShown_ = false;
    state_ = State::Checking;
    return Step::CheckPage;
}

CloseQuestion::Step CloseQuestion::pageResponded(unsigned round) {
    if (state_ != State::Checking || round != round_) {
        return Step::Nothing;
    }
    state_ = State::Asking;
    questionOut_ = true;
    return Step::AskPage;
}

CloseQuestion::Step CloseQuestion::answerOverdue(unsigned round) {
    if (state_ != State::Checking || round != round_) {
        return Step::Nothing;
    }
    return close();
}

CloseQuestion::Step CloseQuestion::leaving() {
    return expectsLeave() ? close() : Step::Nothing;
}

// questionOut_ stays set here, unlike in stayed(), so a leave that arrives after the scripts
// resumed still closes the window.
void CloseQuestion::questionSettled(unsigned round) {
    if (state_ == State::Asking && round == round_) {
        state_ = State::Idle;
    }
}

void CloseQuestion::questionShown(unsigned round) {
    if (state_ == State::Asking && round == round_) {
        questionShown_ = true;
    }
}

void CloseQuestion::stayed(unsigned round) {
    if (state_ == State::Asking && round == round_) {
        state_ = State::Idle;
        questionOut_ = false;
    }
}

CloseQuestion::Step CloseQuestion::askOverdue(unsigned round) {
    // Once the question is on screen this deadline no longer applies, so a user who takes a minute
    // to decide does not lose the page.
    if (state_ != State::Asking || round != round_ || questionShown_) {
        return Step::Nothing;
    }
    return close();
}

void CloseQuestion::pageMovedOn() {
    questionOut_ = false;
    if (state_ == State::Asking) {
        state_ = State::Idle;
    }
}

CloseQuestion::Step CloseQuestion::pageGone() {
    return pending() ? close() : Step::Nothing;
}

} // namespace vimlo
