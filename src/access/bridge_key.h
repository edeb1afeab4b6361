#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace vimlo {

// The per-run secret every page-bridge call must carry: 16 bytes from the system's
// cryptographic random source, Z85-encoded (20 characters), or the system's error. Never log,
// show or store it.
Result<std::string> makeBridgeKey();

// Takes the same time for every `given` of the expected length, so the key cannot be
// guessed byte by byte from response times.
bool bridgeKeyMatches(std::string_view expected, std::string_view given);

} // namespace vimlo
