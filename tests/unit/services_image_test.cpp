/*
 * Checks the steps between the bytes a page sends and a stored image: the length check for raw
 * pixels, recognition by signature, the size read from the headers, and the decoder. The test
 * images are assembled by small helpers and are mostly bare headers with no pixel data behind
 * them. The service tests go through ServicesFixture, whose decoder returns a preset answer and
 * counts its calls, so they can tell whether decoding was reached. A created image is known by its
 * resource id, which the later commands take.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/image_headers.h"
#include "services/rgba_image_args.h"
#include "services_fixture.h"

namespace vimlo {
namespace {

TEST(ImageChecks, RgbaLengthMustBeWidthTimesHeightTimesFour) {
    struct Case {
        std::size_t bytes;
        std::uint32_t width;
        std::uint32_t height;
        bool accepted;
    };
    // Empty images are refused even though 0 * 0 * 4 equals their length. Of the wrapping
    // products, 65536 * 65536 is 2^32 and becomes 0 in 32 bits, 4294967295 squared times 4 becomes
    // 4 in 32 bits, and 2147483648 squared times 4 is 2^64 and becomes 0 in 64 bits. Each would
    // then equal the byte count given.
    const Case cases[] = {
        {4, 1, 1, true},
        {24, 2, 3, true},
        {23, 2, 3, false},
        {25, 2, 3, false},
        {0, 0, 0, false},
        {0, 0, 5, false},
        // Products that wrap around in 32 or 64 bits must not pass for small inputs.
        {0, 65536, 65536, false},
        {4, 4294967295u, 4294967295u, false},
        {0, 2147483648u, 2147483648u, false},
    };
    for (const Case& c : cases) {
        const std::string rgba(c.bytes, '\x7f');
        if (c.accepted) {
            const RgbaImage image = rgbaImageFrom(rgba, c.width, c.height);
            EXPECT_EQ(image.pixels.size(), c.bytes);
        } else {
            EXPECT_THROW(rgbaImageFrom(rgba, c.width, c.height), CallError)
                << c.width << "x" << c.height;
        }
    }
}

TEST(ImageChecks, OnlyPngAndIcoSignaturesAreDecoded) {
    using namespace std::string_view_literals;
    // The sv suffix keeps zero bytes as part of the text. As plain C strings, the icon cases would
    // end before their first byte.
    EXPECT_EQ(sniffImageFormat("\x89PNG\r\n\x1a\nrest"sv), ImageFormat::Png);
    EXPECT_EQ(sniffImageFormat("\0\0\1\0\1\0"sv), ImageFormat::Ico);
    EXPECT_EQ(sniffImageFormat("\0\0\1\0\0\0"sv), std::nullopt); // no icon in it
    EXPECT_EQ(sniffImageFormat("\0\0\2\0\1\0"sv), std::nullopt); // a cursor file
    EXPECT_EQ(sniffImageFormat("GIF89a"sv), std::nullopt);
    EXPECT_EQ(sniffImageFormat("\x89PN"sv), std::nullopt);
    EXPECT_EQ(sniffImageFormat(""sv), std::nullopt);
}

std::string bigEndian(std::uint32_t value) {
    // Each conversion to char keeps the low eight bits, so 13 becomes 0, 0, 0, 13.
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// `bytes` may be 4 at most, since a shift by 32 or more is undefined for this type. With 2, the
// upper half of the value is dropped.
std::string littleEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(char(value >> (8 * i)));
    }
    return out;
}

// The first bytes of a PNG: the signature and the header chunk's length, type and size.
std::string pngStart(std::uint32_t width, std::uint32_t height) {
    // The result is 24 bytes long: 8 of signature, 4 each for length and type, then 4 each for
    // width and height. Cut to 20, it has lost its height.
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + "IHDR" + bigEndian(width) +
           bigEndian(height);
}

// An icon directory with one entry pointing at `image` right after it.
std::string icoWith(std::uint8_t width, std::uint8_t height, const std::string& image) {
    // The offset 22 is the 6-byte directory header plus one 16-byte entry. The width and height
    // here are only what the directory claims; the image may say otherwise.
    return littleEndian(0, 2) + littleEndian(1, 2) + littleEndian(1, 2) + char(width) +
           char(height) + std::string(2, '\0') + littleEndian(1, 2) + littleEndian(32, 2) +
           littleEndian(std::uint32_t(image.size()), 4) + littleEndian(22, 4) + image;
}

std::string bitmapHeader(std::int32_t width, std::int32_t height) {
    // Only the first three header fields are written, starting with the header's own size of 40.
    // In an icon the height counts the mask rows as well, so a 16x16 image declares 32.
    return littleEndian(40, 4) + littleEndian(std::uint32_t(width), 4) +
           littleEndian(std::uint32_t(height), 4);
}

TEST(ImageChecks, TheDeclaredSizeIsReadBeforeAnythingIsDecoded) {
    struct Case {
        std::string bytes;
        ImageFormat format;
        std::optional<std::uint64_t> pixels;
    };
    // For an icon the larger of the directory's and the image's size is expected: directory zeros
    // give 256 * 256 = 65536 over a 16x16 bitmap, while a 100000x200000 bitmap outweighs a 16x16
    // entry. Bitmap heights are halved and signs dropped, so the most negative sizes give 2^31 *
    // 2^30. The largest PNG size, 4294967295 squared, still fits 64 bits. Headers cut short give
    // no size.
    const Case cases[] = {
        {pngStart(3, 2), ImageFormat::Png, 6},
        {pngStart(100000, 100000), ImageFormat::Png, 10000000000u},
        {pngStart(4294967295u, 4294967295u), ImageFormat::Png, 18446744065119617025u},
        {pngStart(3, 2).substr(0, 20), ImageFormat::Png, std::nullopt},
        {icoWith(16, 16, bitmapHeader(16, 32)), ImageFormat::Ico, 256},
        {icoWith(0, 0, bitmapHeader(16, 32)), ImageFormat::Ico, 65536}, // 0 means 256
        {icoWith(16, 16, bitmapHeader(100000, 200000)), ImageFormat::Ico, 10000000000u},
        {icoWith(16, 16, bitmapHeader(-2147483647 - 1, -2147483647 - 1)), ImageFormat::Ico,
         std::uint64_t(2147483648u) * 1073741824u},
        {icoWith(16, 16, pngStart(9000, 9000)), ImageFormat::Ico, 81000000},
        {icoWith(16, 16, "").substr(0, 12), ImageFormat::Ico, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(declaredPixels(c.bytes, c.format), c.pixels) << c.bytes.size();
    }
}

// An icon directory whose entries point at the images, stored one after another.
std::string icoOf(const std::vector<std::pair<std::uint8_t, std::string>>& images) {
    std::string directory =
        littleEndian(0, 2) + littleEndian(1, 2) + littleEndian(std::uint32_t(images.size()), 2);
    std::string data;
    // Image data begins after the header and all the entries, at 38 for two images.
    const std::size_t start = 6 + 16 * images.size();
    for (const auto& [size, image] : images) {
        directory += std::string(2, char(size)) + std::string(2, '\0') + littleEndian(1, 2) +
                     littleEndian(32, 2) + littleEndian(std::uint32_t(image.size()), 4) +
                     littleEndian(std::uint32_t(start + data.size()), 4);
        // Appended only after the entry is written, because the entry's offset uses the data
        // length before this image.
        data += image;
    }
    return directory + data;
}

TEST(ImageChecks, TheImageAnIconShowsIsFoundWhenItIsStoredAsPng) {
    // The trailing words make images with the same header differ, so the comparison shows which
    // one was returned and that it came back whole.
    const std::string small = pngStart(16, 16) + "small";
    const std::string large = pngStart(32, 32) + "large";
    const std::string later = pngStart(32, 32) + "later";
    struct Case {
        std::string icon;
        std::optional<std::string> png;
    };
    // If the largest image is a bitmap there is no result, even with a smaller PNG present. In the
    // "cut" case the directory claims three bytes more than the icon holds, and the bytes that
    // exist are still returned. An icon of 20 bytes ends inside its first entry, which takes up
    // bytes 6 to 21.
    const Case cases[] = {
        {icoOf({{16, bitmapHeader(16, 32)}, {32, large}}), large},
        {icoOf({{32, large}, {16, small}}), large},
        {icoOf({{32, large}, {32, later}}), later}, // of equal sizes, the last
        {icoOf({{16, small}, {48, bitmapHeader(48, 96)}}), std::nullopt},
        // The image's own header decides its size, not the directory.
        {icoOf({{16, large}, {32, small}}), large},
        {icoOf({{32, large + "cut"}}).substr(0, 22 + large.size()), large},
        {icoOf({{16, small}}).substr(0, 20), std::nullopt},
        {icoOf({}), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto png = pngInIcon(c.icon);
        EXPECT_EQ(png ? std::optional<std::string>(*png) : std::nullopt, c.png) << c.icon.size();
    }
}

TEST(ImageService, ImagesDeclaringTooManyPixelsAreRefusedUndecoded) {
    ServicesFixture services;
    // The limit 67108864 is 8192 * 8192, and 8193 * 8193 = 67125249 is just above it. The bitmap's
    // height is doubled for its mask rows.
    for (const std::string& bytes :
         {pngStart(8193, 8193), icoWith(16, 16, bitmapHeader(8193, 2 * 8193))}) {
        nlohmann::json array = nlohmann::json::array();
        for (const char c : bytes) {
            // Plain char may be signed, and then 0x89 would enter the array as a negative number.
            array.push_back(std::uint8_t(c));
        }
        EXPECT_EQ(services.error("image|from_bytes", {{"bytes", array}}),
                  "invalid args `bytes`: the image has more than 67108864 pixels");
    }
    // A count of zero shows that the headers alone led to the refusal.
    EXPECT_EQ(services.imageDecoder.calls, 0);
}

TEST(ImageService, AnImageFromRgbaBytesGivesBackItsPixelsAndSize) {
    ServicesFixture services;
    const nlohmann::json rid =
        services.ok("image|new", {{"rgba", {1, 2, 3, 4, 5, 6, 7, 8}}, {"width", 2}, {"height", 1}});
    ASSERT_TRUE(rid.is_number_unsigned());
    EXPECT_EQ(services.ok("image|size", {{"rid", rid}}),
              nlohmann::json({{"width", 2}, {"height", 1}}));
    const CallResult rgba = services.call("image|rgba", nlohmann::json{{"rid", rid}});
    ASSERT_TRUE(rgba.ok);
    // The pixels come back as raw bytes, not as JSON, hence the string alternative of the result.
    EXPECT_EQ(std::get<std::string>(rgba.value), std::string("\1\2\3\4\5\6\7\x08", 8));

    // A typed array arrives as an object with index keys.
    const nlohmann::json typed = services.ok(
        "image|new",
        {{"rgba", {{"0", 9}, {"1", 9}, {"2", 9}, {"3", 255}}}, {"width", 1}, {"height", 1}});
    EXPECT_NE(typed, rid);

    services.ok("resources|close", {{"rid", rid}});
    // The image is gone once the resources service closes its id. Closing it again is an error,
    // unlike removing an event listener twice.
    EXPECT_EQ(services.error("image|size", {{"rid", rid}}),
              "invalid args `rid`: no resource with id " + rid.dump());
    EXPECT_EQ(services.error("resources|close", {{"rid", rid}}),
              "invalid args `rid`: no resource with id " + rid.dump());
}

TEST(ImageService, RawBytesTakeTheirSizeFromHeaders) {
    ServicesFixture services;
    Call call;
    // The service is invoked directly because the fixture's call() has no way to pass headers.
    // Eight bytes fit 1 * 2 * 4, and the header values arrive as text.
    const CallResult made = [&] {
        Service* image = services.registry.find("image");
        call.payload = std::string(8, '\x10');
        call.headers = {{"width", "1"}, {"height", "2"}};
        std::optional<CallResult> result;
        Responder respond = [&](CallResult answer) { result = std::move(answer); };
        image->invoke("new", call, respond);
        // Reading the result here relies on the service answering before invoke returns.
        return *result;
    }();
    ASSERT_TRUE(made.ok);
    const auto rid = std::get<nlohmann::json>(made.value);
    EXPECT_EQ(services.ok("image|size", {{"rid", rid}}),
              nlohmann::json({{"width", 1}, {"height", 2}}));
}

// What the system's decoder says of the bytes is what the page hears; what it decodes is kept.
TEST(ImageService, TheDecodersAnswerReachesThePage) {
    ServicesFixture services;
    // Only two bytes follow the signature, so no size can be read from the header. The decoder
    // must be asked all the same, as the final count of 2 confirms.
    const nlohmann::json png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0};
    services.imageDecoder.answer = Failure{"truncated PNG"};
    EXPECT_EQ(services.error("image|from_bytes", {{"bytes", png}}),
              "invalid args `bytes`: truncated PNG");
    services.imageDecoder.answer = RgbaImage{1, 2, std::vector<std::uint8_t>(8, 7)};
    const nlohmann::json rid = services.ok("image|from_bytes", {{"bytes", png}});
    EXPECT_EQ(services.ok("image|size", {{"rid", rid}}),
              nlohmann::json({{"width", 1}, {"height", 2}}));
    EXPECT_EQ(services.imageDecoder.calls, 2);
}

} // namespace
} // namespace vimlo
