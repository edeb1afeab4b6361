/*
 * Keeps one flag and one counter: a granted request sets the flag, and until dialogClosed clears
 * it every later request, the user's own included, is turned down.
 */
#include "conveniences/print_requests.h"

namespace vimlo {

bool PrintRequests::pageAsks(bool byTheUser) {
    if (!byTheUser && dismissedInARow_ >= dismissalsBeforeIgnoring) {
        return false;
    }
    return userAsks();
}

bool PrintRequests::userAsks() {
    if (open_) {
        return false;
    }
    open_ = true;
    return true;
}

void PrintRequests::dialogClosed(bool printed) {
    open_ = false;
    dismissedInARow_ = printed ? 0 : dismissedInARow_ + 1;
}

void PrintRequests::documentChanged() {
    dismissedInARow_ = 0;
}

} // namespace vimlo
