/*
 * Registers and removes event handlers by token and logs each attempt.
 */
#include "events.h"

#include <algorithm>

namespace vimlo::stand_in {
namespace {

// Shared by all lists and raised before use, so the first token is 1 and no two lists hand out the
// same one.
INT64 lastToken = 0;

} // namespace

HRESULT EventList::add(void* handler, INT64* token) {
    if (handler == nullptr || token == nullptr) {
        record("add_" + name_ + " refused: null argument");
        return E_POINTER;
    }
    *token = ++lastToken;
    handlers_.emplace_back(*token, HostObject(handler));
    record("add_" + name_ + " token=" + std::to_string(*token));
    return S_OK;
}

HRESULT EventList::remove(INT64 token) {
    const auto found = std::ranges::find(handlers_, token, &std::pair<INT64, HostObject>::first);
    if (found == handlers_.end()) {
        record("remove_" + name_ + " token=" + std::to_string(token) + " (not registered)");
        // An unknown token, such as one removed twice, is logged but still succeeds.
        return S_OK;
    }
    handlers_.erase(found);
    record("remove_" + name_ + " token=" + std::to_string(token));
    return S_OK;
}

} // namespace vimlo::stand_in
