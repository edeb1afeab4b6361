/*
 * Keeps the times of shown notifications oldest first, so expiry checks only the front; times must
 * not go backwards.
 */
#include "conveniences/notification_limit.h"

namespace vimlo {

bool NotificationLimit::mayShow(Clock::time_point at) {
    while (!recentlyShown_.empty() && at - recentlyShown_.front() >= period) {
        recentlyShown_.pop_front();
    }
    if (recentlyShown_.size() >= shownAtMost) {
        return false;
    }
    recentlyShown_.push_back(at);
    return true;
}

} // namespace vimlo
