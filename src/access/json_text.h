#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "base/result.h"

namespace vimlo {

// Deeper JSON is refused before it is parsed: writing or comparing a value recurses once
// per level, and a page must not be able to exhaust the host's stack that way.
inline constexpr std::size_t maxJsonDepth = 512;

// The parsed value, or a failure whose message is UTF-8 text (the JSON reader's own, or the
// depth limit's).
Result<nlohmann::json> readJson(std::string_view text);

// JSON text of a value; strings that are not valid UTF-8 are repaired instead of throwing.
// `asciiOnly` escapes everything outside ASCII, for text that goes into a script.
std::string writeJson(const nlohmann::json& value, bool asciiOnly = false);

} // namespace vimlo
