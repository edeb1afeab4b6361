/*
 * Keeps unfinished navigation ids in start order, so that a commit can drop a whole prefix.
 */
#include "shell/navigations_under_way.h"

#include <algorithm>

namespace vimlo {

void NavigationsUnderWay::started(std::uint64_t id) {
    ended(id);
    ids_.push_back(id);
}

void NavigationsUnderWay::committed(std::uint64_t id) {
    const auto found = std::ranges::find(ids_, id);
    if (found != ids_.end()) {
        // With 4, 7 and 9 under way, committing 7 leaves 9.
        ids_.erase(ids_.begin(), found + 1);
    }
}

void NavigationsUnderWay::ended(std::uint64_t id) {
    std::erase(ids_, id);
}

} // namespace vimlo
