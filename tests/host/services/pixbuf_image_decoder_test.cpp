/*
 * Checks the gdk-pixbuf decoder against two tiny images built in memory, so that every expected
 * byte is known. One test decodes a PNG and an icon and compares sizes and pixels; the other
 * damages or mislabels the same bytes and expects an error.
 */
#include <gtest/gtest.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <string>

#include "window/gtk/pixbuf_image_decoder.h"

namespace vimlo {
namespace {

// Appends the lowest `bytes` bytes of the value, least significant first: 40 in four bytes is 28
// 00 00 00 in hex.
void littleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(char((value >> (8 * i)) & 0xff));
    }
}

// A whole PNG written by gdk-pixbuf: 3 x 2, the first pixel red and half transparent.
std::string encodedPng() {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 3, 2);
    // The fill colour is read as RGBA, so every pixel starts as opaque blue; the second pixel
    // expected below is 0, 0, 255, 255.
    gdk_pixbuf_fill(pixbuf, 0x0000ffff);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    pixels[0] = 255;
    pixels[1] = 0;
    pixels[2] = 0;
    pixels[3] = 128;
    gchar* buffer = nullptr;
    gsize size = 0;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // a string.
    EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr));
    std::string bytes(buffer, size);
    g_free(buffer);
    g_object_unref(pixbuf);
    return bytes;
}

// An icon with one 32-bit 2 x 2 bitmap: blue, green / red, white (top row first).
std::string encodedIco() {
    std::string bitmap;
    littleEndian(bitmap, 40, 4);
    littleEndian(bitmap, 2, 4);
    littleEndian(bitmap, 4, 4); // height counts the mask too
    littleEndian(bitmap, 1, 2);
    littleEndian(bitmap, 32, 2);
    // The fields above take 16 bytes; these 24 zeros fill the header up to the 40 bytes it
    // declares.
    bitmap += std::string(24, '\0');
    // Rows bottom-up, pixels as blue, green, red, alpha.
    bitmap += std::string("\x00\x00\xff\xff\xff\xff\xff\xff", 8);
    // The top row, stored last: blue, then green. The explicit length is needed because the
    // literals hold zero bytes, at which a plain C string would end.
    bitmap += std::string("\xff\x00\x00\xff\x00\xff\x00\xff", 8);
    bitmap += std::string(8, '\0'); // the AND mask: two rows of four bytes
    std::string out;
    littleEndian(out, 0, 2);
    littleEndian(out, 1, 2);
    littleEndian(out, 1, 2);
    out += std::string("\x02\x02\x00\x00", 4);
    littleEndian(out, 1, 2);
    littleEndian(out, 32, 2);
    littleEndian(out, std::uint32_t(bitmap.size()), 4);
    // The bitmap's offset: 6 bytes of file header plus one 16-byte directory entry.
    littleEndian(out, 22, 4);
    return out + bitmap;
}

TEST(PixbufImageDecoder, DecodesPngAndIcoIntoRgbaRowsFromTheTop) {
    const PixbufImageDecoder decoder;
    const Result<RgbaImage> png = decoder.decode(encodedPng(), ImageFormat::Png);
    ASSERT_TRUE(png.ok()) << png.error();
    EXPECT_EQ(png->width, 3u);
    EXPECT_EQ(png->height, 2u);
    ASSERT_EQ(png->pixels.size(), 24u);
    EXPECT_EQ(std::vector<std::uint8_t>(png->pixels.begin(), png->pixels.begin() + 8),
              (std::vector<std::uint8_t>{255, 0, 0, 128, 0, 0, 255, 255}));

    const Result<RgbaImage> ico = decoder.decode(encodedIco(), ImageFormat::Ico);
    ASSERT_TRUE(ico.ok()) << ico.error();
    EXPECT_EQ(ico->width, 2u);
    EXPECT_EQ(ico->height, 2u);
    // The top row comes first and blue and red have changed places, so a decoder that skipped the
    // flip or the swap would fail here.
    EXPECT_EQ(ico->pixels, (std::vector<std::uint8_t>{0, 0, 255, 255, 0, 255, 0, 255, //
                                                      255, 0, 0, 255, 255, 255, 255, 255}));
}

TEST(PixbufImageDecoder, BrokenImagesAreErrors) {
    const PixbufImageDecoder decoder;
    const std::string png = encodedPng();
    struct Case {
        std::string bytes;
        ImageFormat format;
        const char* error;
    };
    // Thirty bytes of the icon keep its 22-byte directory but only 8 bytes of the bitmap header.
    const Case cases[] = {
        {png.substr(0, png.size() / 2), ImageFormat::Png, "not a valid image"},
        {png, ImageFormat::Ico, "not a valid image"},
        {encodedIco().substr(0, 30), ImageFormat::Ico, "not a valid image"},
    };
    for (const Case& c : cases) {
        const Result<RgbaImage> result = decoder.decode(c.bytes, c.format);
        ASSERT_FALSE(result.ok());
        EXPECT_TRUE(result.error().starts_with(c.error)) << result.error();
    }
}

} // namespace
} // namespace vimlo
