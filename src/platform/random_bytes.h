#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"

namespace vimlo {

// Fills `out` from the operating system's cryptographic random source; fails with the
// system's error.
Result<void> fillRandomBytes(std::span<std::uint8_t> out);

} // namespace vimlo
