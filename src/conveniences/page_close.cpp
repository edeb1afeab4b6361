#include "conveniences/page_close.h"

namespace vimlo {

PageClose::Step PageClose::closeRequested(bool pageCanAnswer) {
    switch (state_) {
    case State::Idle:
        if (!pageCanAnswer) {
            state_ = State::Closing;
            return Step::CloseWindow;
        }
        state_ = State::Asking;
        return Step::AskPage;
    case State::Asking:
    case State::Questioned:
        // One question per close request: another request while it runs adds none.
        return Step::Wait;
    case State::Closing:
        return Step::CloseWindow;
    }
    return Step::Wait;
}

bool PageClose::pageLetGo() {
    if (state_ == State::Idle) {
        return false;
    }
    state_ = State::Closing;
    return true;
}

void PageClose::questionShown() {
    if (state_ == State::Asking) {
        state_ = State::Questioned;
    }
}

PageClose::Step PageClose::questionAnswered(bool leave) {
    if (state_ != State::Questioned) {
        return Step::Wait; // a question of a navigation, not of a close
    }
    if (!leave) {
        state_ = State::Idle;
        return Step::Wait;
    }
    // The page still unloads before it lets go; it gets the same time again for that.
    state_ = State::Asking;
    return Step::TimePage;
}

PageClose::Step PageClose::answerTimeRanOut() {
    if (state_ != State::Asking) {
        return Step::Wait;
    }
    state_ = State::Closing;
    return Step::CloseWindow;
}

} // namespace vimlo
