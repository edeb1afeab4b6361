/*
 * Converts between bytes and base-85 text, four bytes to five characters. The decoder's table is
 * computed at compile time from the alphabet the encoder indexes, so the two directions cannot
 * drift apart. Empty input gives an empty result both ways.
 */
#include "access/z85.h"

#include <array>

namespace vimlo {
namespace {

constexpr std::string_view alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    ".-:+=^!/*?&<>()[]{}@%$#";

constexpr std::array<int, 256> makeDigitTable() {
    std::array<int, 256> table{};
    // Marks characters outside the alphabet; 0 would not do, as it is a digit.
    table.fill(-1);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    }
    return table;
}

constexpr std::array<int, 256> digitOf = makeDigitTable();

} // namespace

std::string z85Encode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % 4 != 0) {
        return {};
    }
    std::string text;
    text.reserve(bytes.size() / 4 * 5);
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        std::uint32_t word = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            word = word << 8 | bytes[at + i];
        }
        char group[5];
        // Remainders come out least significant first, so the group is filled from its end: the
        // word 86 gives the digits 0, 0, 0, 1, 1 and the text "00011".
        for (int i = 4; i >= 0; --i) {
            group[i] = alphabet[word % 85];
            word /= 85;
        }
        text.append(group, 5);
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> z85Decode(std::string_view text) {
    if (text.size() % 5 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 5 * 4);
    for (std::size_t at = 0; at < text.size(); at += 5) {
        // Held in 64 bits so that a group too large for a word is seen below instead of wrapping
        // around.
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 5; ++i) {
            // The cast keeps bytes above 127 from becoming negative indexes.
            const int digit = digitOf[static_cast<unsigned char>(text[at + i])];
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 85 + static_cast<std::uint64_t>(digit);
        }
        // Five digits reach 85^5 - 1, above 2^32 - 1: such a group encodes no word.
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    return bytes;
}

} // namespace vimlo
