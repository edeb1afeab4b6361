/*
 * Keeps the times of recovered exits oldest first, so expired ones leave from the front; an exit
 * answered with GiveUp is not recorded.
 */
#include "conveniences/process_exits.h"

namespace vimlo {

ProcessExits::Recovery ProcessExits::ended(Process process,
                                           std::chrono::steady_clock::time_point at) {
    while (!recent_.empty() && at - recent_.front() > window) {
        recent_.pop_front();
    }
    if (recent_.size() >= tolerated) {
        return Recovery::GiveUp;
    }
    recent_.push_back(at);
    return process == Process::Render ? Recovery::Reload : Recovery::Rebuild;
}

} // namespace vimlo
