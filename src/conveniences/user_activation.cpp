/*
 * Holds one input time, which the next request spends even when that input is already too old to
 * count.
 */
#include "conveniences/user_activation.h"

namespace vimlo {

void UserActivation::inputSeen(Clock::time_point at) {
    lastInput_ = at;
}

bool UserActivation::consume(Clock::time_point at) {
    const bool active = lastInput_ && at >= *lastInput_ && at - *lastInput_ <= lifetime;
    lastInput_.reset();
    return active;
}

} // namespace vimlo
