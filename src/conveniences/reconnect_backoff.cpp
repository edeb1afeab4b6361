/*
 * Doubling stops once the longest wait is reached, so a huge attempt cannot overflow: 2, 4, 8, 16,
 * then 30 seconds.
 */
#include "conveniences/reconnect_backoff.h"

namespace vimlo {

std::chrono::milliseconds reconnectDelay(unsigned attempt) {
    std::chrono::milliseconds delay = firstReconnectDelay;
    for (unsigned doubled = 0; doubled < attempt && delay < longestReconnectDelay; ++doubled) {
        delay *= 2;
    }
    return delay < longestReconnectDelay ? delay : longestReconnectDelay;
}

} // namespace vimlo
