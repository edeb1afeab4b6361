#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vimlo {

// Z85 (ZeroMQ RFC 32): each 4-byte big-endian word becomes five base-85 digits, most
// significant first. `bytes` must be a multiple of 4 long; any other length gives "".
std::string z85Encode(std::span<const std::uint8_t> bytes);

// nullopt for a length that is not a multiple of 5, a character outside the alphabet, or
// a group whose value does not fit in 32 bits.
std::optional<std::vector<std::uint8_t>> z85Decode(std::string_view text);

} // namespace vimlo
