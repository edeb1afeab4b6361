#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "access/call.h"
#include "shell/service.h"

namespace vimlo {

// The call's JSON arguments, or an empty object for raw bytes.
const nlohmann::json& jsonArgs(const Call& call);

// An optional text argument; nullopt when absent or null. Throws ArgumentError when it
// has another type.
std::optional<std::string> optionalText(const Call& call, std::string_view name);

} // namespace vimlo
