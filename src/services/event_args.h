#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "shell/event_bus.h"

namespace vimlo {

// The event name argument; throws CallError unless it is a valid event name.
std::string eventNameArg(const nlohmann::json& args, std::string_view name = "event");

// The target argument: {kind: "Any"|"AnyLabel"|"Window"|"Webview", label?}, or a bare
// label standing for AnyLabel. Absent means Any.
EventTarget eventTargetArg(const nlohmann::json& args, std::string_view name = "target");

} // namespace vimlo
