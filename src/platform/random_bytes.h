#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vimlo {

// Fills `out` from the operating system's cryptographic random source. Returns an empty
// text on success, otherwise the system's error.
std::string fillRandomBytes(std::span<std::uint8_t> out);

} // namespace vimlo
