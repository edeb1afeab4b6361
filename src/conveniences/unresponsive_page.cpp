/*
 * Works out from two stored times whether the bar shows: patience after the page stopped
 * answering, or waitAgain after the user chose to wait, whichever is later.
 */
#include "conveniences/unresponsive_page.h"

#include <algorithm>

namespace vimlo {

void UnresponsivePage::unresponsive(Clock::time_point now) {
    // A repeated report keeps the first time, so it does not push the bar back.
    if (!since_) {
        since_ = now;
        waited_.reset();
    }
}

void UnresponsivePage::responsive() {
    since_.reset();
    waited_.reset();
}

void UnresponsivePage::userWaits(Clock::time_point now) {
    if (since_) {
        waited_ = now;
    }
}

std::optional<UnresponsivePage::Clock::time_point>
UnresponsivePage::nextChange(Clock::time_point now) const {
    if (!since_) {
        return std::nullopt;
    }
    Clock::time_point shows = *since_ + patience;
    if (waited_) {
        shows = std::max(shows, *waited_ + waitAgain);
    }
    return shows > now ? std::optional(shows) : std::nullopt;
}

bool UnresponsivePage::barShown(Clock::time_point now) const {
    // nextChange is also empty while the page answers, so since_ has to be checked as well.
    return since_ && !nextChange(now);
}

} // namespace vimlo
