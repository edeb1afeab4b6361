#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com_object.h"

namespace vimlo::stand_in {

// The handlers of one event, keyed by the tokens add_ handed out.
class EventList {
  public:
    explicit EventList(std::string name) : name_(std::move(name)) {}

    HRESULT add(void* handler, INT64* token);
    HRESULT remove(INT64 token);
    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }

    // Calls every handler's Invoke, on a snapshot: a handler may remove itself.
    template <typename... Args> void raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& [token, handler] : snapshot) {
            handler.call(3, args...);
        }
    }

  private:
    std::string name_;
    std::vector<std::pair<INT64, HostObject>> handlers_;
};

} // namespace vimlo::stand_in
