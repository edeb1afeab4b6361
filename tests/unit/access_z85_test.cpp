/*
 * Checks the Z85 codec, which writes four bytes as five printable characters, in both directions.
 * Fixed pairs pin the digits and the byte order, a 1024-byte pattern goes there and back, and
 * malformed input must be refused. The two directions refuse differently: the encoder gives an
 * empty text, the decoder a result that tests false.
 */
#include <gtest/gtest.h>

#include "access/z85.h"

namespace vimlo {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Z85, EncodesAndDecodesKnownVectors) {
    struct Case {
        Bytes bytes;
        const char* text;
    };
    // "0000#" shows the top of the digit order: "#" is the last of the 85 digits, worth 84, which
    // is 0x54.
    const Case cases[] = {
        {{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B}, "HelloWorld"},
        {{}, ""},
        {{0, 0, 0, 0}, "00000"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, "%nSc0"},
        {{0x00, 0x00, 0x00, 0x54}, "0000#"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(z85Encode(c.bytes), c.text);
        EXPECT_EQ(z85Decode(c.text), c.bytes) << c.text;
    }
}

TEST(Z85, RoundTripsEveryByteValueAtEveryPosition) {
    Bytes bytes(256 * 4);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Block k holds k, then 256-k, 257-k and 258-k cut to eight bits, so over 256 blocks each
        // position takes all 256 values.
        bytes[i] = static_cast<std::uint8_t>(i % 4 == 0 ? i / 4 : 255 - i / 4 + i % 4);
    }
    const std::string text = z85Encode(bytes);
    EXPECT_EQ(text.size(), bytes.size() / 4 * 5);
    EXPECT_EQ(z85Decode(text), bytes);
}

TEST(Z85, RefusesWrongLengthsAndCharacters) {
    for (const std::size_t size : {1u, 2u, 3u, 5u, 17u}) {
        EXPECT_EQ(z85Encode(Bytes(size, 0x41)), "") << size;
    }
    const std::string refused[] = {// lengths that are no multiple of 5
                                   "H", "Hell", "HelloWorl", "HelloWorld0",
                                   // characters outside the alphabet
                                   "Hell ", "Hell\"", "Hell\\", "Hell,", "Hell;", "Hell~", "Hell'",
                                   "Hell`", "Hell|", "Hell_", "Hell\x7F", std::string("Hell\0", 5),
                                   "Hell\xC3"};
    for (const std::string& text : refused) {
        EXPECT_FALSE(z85Decode(text)) << text;
    }
    // "%nSc0" is the largest word; anything above it does not fit in 32 bits.
    for (const char* overflow : {"%nSc1", "%nSd0", "%%%%%", "#####"}) {
        EXPECT_FALSE(z85Decode(overflow)) << overflow;
    }
}

} // namespace
} // namespace vimlo
