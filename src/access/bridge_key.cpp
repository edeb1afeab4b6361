/*
 * Makes the bridge key from random bytes and compares a given key with the expected one.
 */
#include "access/bridge_key.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "access/z85.h"
#include "platform/random_bytes.h"

namespace vimlo {

Result<std::string> makeBridgeKey() {
    std::array<std::uint8_t, 16> bytes{};
    if (const Result<void> filled = fillRandomBytes(bytes); !filled) {
        return filled.failure();
    }
    return z85Encode(bytes);
}

bool bridgeKeyMatches(std::string_view expected, std::string_view given) {
    if (expected.size() != given.size()) {
        return false;
    }
    // Accumulate every difference instead of stopping at the first one.
    volatile unsigned char difference = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // XOR is zero only for equal bytes and OR never clears a bit; volatile keeps the compiler
        // from adding an early exit.
        difference = difference | static_cast<unsigned char>(expected[i] ^ given[i]);
    }
    return difference == 0;
}

} // namespace vimlo
