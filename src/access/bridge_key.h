#pragma once

#include <string>
#include <string_view>

namespace vimlo {

// The per-run secret every page-bridge call must carry. Never log, show or store it.
struct BridgeKey {
    std::string key;   // 20 Z85 characters; empty when `error` is set
    std::string error; // the system's error text
};

// 16 bytes from the system's cryptographic random source, Z85-encoded.
BridgeKey makeBridgeKey();

// Takes the same time for every `given` of the expected length, so the key cannot be
// guessed byte by byte from response times.
bool bridgeKeyMatches(std::string_view expected, std::string_view given);

} // namespace vimlo
