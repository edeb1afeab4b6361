/*
 * Walks bytes as UTF-8, one sequence at a time. Repairing and validating share sequenceLength,
 * whose sign tells good from bad and whose size, never zero, says how far to move on.
 */
#include "text/utf8.h"

#include <cstdint>

namespace vimlo {
namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at `pos`, or the length of the maximal
// subpart to replace (returned negated) when it is ill-formed.
int sequenceLength(std::string_view s, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(pos);
    if (lead < 0x80) {
        return 1;
    }
    int need = 0;
    // Bounds for the second byte only. The raised lower bounds after E0 and F0 shut out overlong
    // forms, the lowered upper bounds after ED and F4 surrogates and values above U+10FFFF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        // A stray continuation byte, or a lead no valid sequence has, is replaced alone.
        return -1;
    }
    int taken = 1;
    for (int i = 0; i < need; ++i) {
        const std::size_t at = pos + static_cast<std::size_t>(taken);
        if (at >= s.size()) {
            return -taken;
        }
        const std::uint8_t b = byte(at);
        const std::uint8_t lo = i == 0 ? low : 0x80;
        const std::uint8_t hi = i == 0 ? high : 0xBF;
        if (b < lo || b > hi) {
            // The offending byte is not consumed: E2 82 41 returns -2, and 41 is then read as "A".
            return -taken;
        }
        ++taken;
    }
    return taken;
}

} // namespace

std::string repairUtf8(std::string_view bytes) {
    std::string out;
    // Only a first guess: one bad byte grows to three.
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const int len = sequenceLength(bytes, pos);
        if (len > 0) {
            out.append(bytes.substr(pos, static_cast<std::size_t>(len)));
            pos += static_cast<std::size_t>(len);
        } else {
            out.append(replacementCharacter);
            pos += static_cast<std::size_t>(-len);
        }
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const int len = sequenceLength(bytes, pos);
        if (len < 0) {
            return false;
        }
        pos += static_cast<std::size_t>(len);
    }
    return true;
}

} // namespace vimlo
