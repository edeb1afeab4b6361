#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "access/call.h"
#include "shell/service.h"

namespace vimlo {

// Readers of a call's arguments. Each throws CallError naming the argument when it is
// missing (for the required ones) or of the wrong type or range; an absent key and a
// JSON null both count as missing.

// The call's JSON arguments, or an empty object for raw bytes and other JSON values.
const nlohmann::json& jsonArgs(const Call& call);
// The argument's value, or nullptr when it is absent or null.
const nlohmann::json* findArg(const nlohmann::json& args, std::string_view name);

std::optional<std::string> optionalText(const nlohmann::json& args, std::string_view name);
std::string requiredText(const nlohmann::json& args, std::string_view name);
std::optional<std::string> optionalText(const Call& call, std::string_view name);
std::string requiredText(const Call& call, std::string_view name);

std::optional<bool> optionalFlag(const nlohmann::json& args, std::string_view name);

// Whole numbers; a JSON number with a fraction or outside the type's range is refused.
std::uint32_t requiredUnsigned(const nlohmann::json& args, std::string_view name);
std::optional<std::uint32_t> optionalUnsigned(const nlohmann::json& args, std::string_view name);
std::int32_t requiredSigned(const nlohmann::json& args, std::string_view name);

const nlohmann::json& requiredObject(const nlohmann::json& args, std::string_view name);

// Bytes given as an array of byte values, or as the object a typed array becomes in JSON
// ({"0": 137, "1": 80, ...}).
std::string bytesFromJson(const nlohmann::json& value, std::string_view name);

} // namespace vimlo
