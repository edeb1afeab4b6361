/*
 * Counts the retries for one failed address, and that count alone sets the next delay. pageSent
 * belongs before pageShown, so that the first delay already reflects whether the address changed.
 */
#include "conveniences/unreachable_retries.h"

#include "conveniences/reconnect_backoff.h"

namespace vimlo {

void UnreachableRetries::pageSent(const std::string& failedAddress) {
    if (failedAddress != failedAddress_) {
        attempt_ = 0;
    }
    failedAddress_ = failedAddress;
}

std::chrono::milliseconds UnreachableRetries::pageShown() {
    showing_ = true;
    return nextDelay();
}

void UnreachableRetries::otherPageShown() {
    showing_ = false;
    attempt_ = 0;
    // Forgetting the address makes even the same one count as new when it fails again.
    failedAddress_.clear();
}

bool UnreachableRetries::retryDue() {
    if (!showing_) {
        return false;
    }
    ++attempt_;
    return true;
}

std::chrono::milliseconds UnreachableRetries::nextDelay() const {
    return reconnectDelay(attempt_);
}

bool UnreachableRetries::networkBack() {
    if (!showing_) {
        return false;
    }
    attempt_ = 0;
    return true;
}

} // namespace vimlo
