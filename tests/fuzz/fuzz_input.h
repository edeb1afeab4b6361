#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "http/http_message.h"

namespace vimlo {

// The fuzzer's bytes as text.
inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Up to `count` fields separated by "\n"; the last one keeps the rest, line feeds and all.
// Missing fields are empty.
std::vector<std::string_view> splitFields(std::string_view text, std::size_t count);

// A request written as readable text, so that seeds are easy to write and mutations reach
// every part: "METHOD URL", then one "Name: value" line per header (a line without ": " is
// a name with an empty value), an empty line, and the body.
HttpRequest readRequestText(std::string_view text);

} // namespace vimlo
