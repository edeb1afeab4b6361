#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/event_bus.h"

namespace vimlo {

// Hands an event to the listening pages: to `to`, or to all of them when it is none.
using EventEmitter = std::function<void(std::string_view event, const nlohmann::json& payload,
                                        const std::optional<EventTarget>& to)>;

} // namespace vimlo
