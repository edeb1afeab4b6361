/*
 * Only a change of position restarts the delay, so reporting the same position repeatedly lets the
 * wait run on.
 */
#include "conveniences/bar_arming.h"

namespace vimlo {

bool BarArming::placed(int position, Clock::time_point at) {
    if (position_ == position) {
        return false;
    }
    position_ = position;
    since_ = at;
    return true;
}

bool BarArming::armed(Clock::time_point at) const {
    return position_ && at >= since_ && at - since_ >= delay;
}

} // namespace vimlo
