// PNG and ICO decoding through WIC. The program's own icons are compared pixel for pixel
// with ImageMagick's decoding of the same files (made at build time beside this program);
// icons with exactly known pixels are written here, in the bitmap form icons also use.
#include <gtest/gtest.h>

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/wide_text.h"
#include "window/win32/wic_image_decoder.h"

namespace vimlo {
namespace {

// Checks that the decoder turns PNG and icon bytes into tightly packed RGBA rows, top row first,
// with alpha not premultiplied. Input comes either from fixtures next to the executable or from
// icons built in memory, where cornerImage paints, encodeBitmap serialises and icoFile adds the
// directory. Both kinds go through decode, which sniffs the format before calling the decoder, and
// pixelAt reads single pixels back. The later tests damage such files to see errors, and check
// that each call leaves the thread's COM state as it found it.
std::string besideTest(const std::string& fileName) {
    std::wstring path(MAX_PATH, L'\0');
    // The call returns the length written, which cuts the unused zeros off the buffer.
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    // The + 1 keeps the separator. With no separator, npos + 1 wraps to 0 and only the bare file
    // name remains.
    return narrow(path.substr(0, path.find_last_of(L"\\/") + 1)) + fileName;
}

std::string readFile(const std::string& fileName) {
    // Binary mode matters: text mode on Windows would turn CR LF into LF and stop at 0x1A, and the
    // PNG signature contains both.
    std::ifstream in(besideTest(fileName), std::ios::binary);
    // ASSERT cannot be used in a function that returns a value, so a missing file is reported here
    // and the caller goes on with an empty string.
    EXPECT_TRUE(in) << "missing fixture " << fileName;
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Pixel {
    std::uint8_t r, g, b, a;
    bool operator==(const Pixel&) const = default;
};

// GoogleTest finds this by argument lookup and uses it in failure messages. The channels are
// widened to int because a uint8_t would be streamed as a character.
void PrintTo(const Pixel& p, std::ostream* out) {
    *out << "rgba(" << int{p.r} << ", " << int{p.g} << ", " << int{p.b} << ", " << int{p.a} << ")";
}

// x and y must lie inside the image. In a 16 pixel wide image (1, 2) starts at byte (2 * 16 + 1) *
// 4 = 132.
Pixel pixelAt(const RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    const std::size_t at = (std::size_t{y} * image.width + x) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

// An icon image in bitmap form: colour rows (32 bits with alpha, or 24 bits) and the
// AND mask, bottom row first, height doubled for the mask.
struct BitmapImage {
    int side;
    int bitsPerPixel;
    std::vector<Pixel> pixels;     // top row first
    std::vector<bool> transparent; // mask, top row first
};

// Low byte first, as icon files need; put32 builds on it with the low half first, so 40 becomes 28
// 00 00 00 in hex.
void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::string encodeBitmap(const BitmapImage& image) {
    const int n = image.side;
    // Rows are padded to whole 32-bit units. At 32 pixels of 24 bits that is 96 bytes, with no
    // padding; a 48 pixel mask row needs 6 bytes and takes 8.
    const std::size_t colourRow = ((std::size_t(n) * image.bitsPerPixel + 31) / 32) * 4;
    const std::size_t maskRow = ((std::size_t(n) + 31) / 32) * 4;
    std::string out;
    put32(out, 40);
    put32(out, n);
    put32(out, 2 * n);
    put16(out, 1);
    put16(out, image.bitsPerPixel);
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>((colourRow + maskRow) * n));
    // The last four header fields, resolution and palette counts, stay zero.
    for (int i = 0; i < 4; ++i) {
        put32(out, 0);
    }
    for (int y = n - 1; y >= 0; --y) {
        std::string row(colourRow, '\0');
        for (int x = 0; x < n; ++x) {
            const Pixel& p = image.pixels[std::size_t(y * n + x)];
            const std::size_t at = std::size_t(x) * (image.bitsPerPixel / 8);
            // The bitmap stores blue first, so a decoder that forgets to swap shows red corners as
            // blue.
            row[at] = static_cast<char>(p.b);
            row[at + 1] = static_cast<char>(p.g);
            row[at + 2] = static_cast<char>(p.r);
            // At 24 bits the alpha is dropped here, and only the mask can make a pixel
            // transparent.
            if (image.bitsPerPixel == 32) {
                row[at + 3] = static_cast<char>(p.a);
            }
        }
        out += row;
    }
    for (int y = n - 1; y >= 0; --y) {
        std::string row(maskRow, '\0');
        for (int x = 0; x < n; ++x) {
            if (image.transparent[std::size_t(y * n + x)]) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                row[std::size_t(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
            }
        }
        out += row;
    }
    return out;
}

std::string icoFile(const std::vector<BitmapImage>& images) {
    std::string out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<unsigned>(images.size()));
    std::string data;
    // Image data begins after the 6 byte header and 16 bytes for each entry, at 38 for two images.
    const std::size_t start = 6 + 16 * images.size();
    for (const BitmapImage& image : images) {
        const std::string encoded = encodeBitmap(image);
        // Width and height have one byte each. A side of 256 would be written as 0, which is how
        // the format expresses 256.
        out += static_cast<char>(image.side);
        out += static_cast<char>(image.side);
        out += '\0';
        out += '\0';
        put16(out, 1);
        put16(out, image.bitsPerPixel);
        put32(out, static_cast<std::uint32_t>(encoded.size()));
        // The offset must be taken before the image is appended. With 32-bit images of 16 and 32
        // pixels, the first is 1128 bytes long, so the offsets are 38 and 38 + 1128 = 1166.
        put32(out, static_cast<std::uint32_t>(start + data.size()));
        data += encoded;
    }
    return out + data;
}

// Red top-left, a transparent pixel beside it, green top-right, blue bottom-left,
// half-transparent white bottom-right, `fill` elsewhere.
BitmapImage cornerImage(int side, Pixel fill, int bitsPerPixel = 32) {
    // The mask starts all clear, so in 32-bit images transparency comes from alpha alone.
    BitmapImage image{side, bitsPerPixel, std::vector<Pixel>(std::size_t(side * side), fill),
                      std::vector<bool>(std::size_t(side * side), false)};
    auto at = [&](int x, int y) -> Pixel& { return image.pixels[std::size_t(y * side + x)]; };
    at(0, 0) = {255, 0, 0, 255};
    at(1, 0) = {0, 0, 0, 0};
    at(side - 1, 0) = {0, 255, 0, 255};
    at(0, side - 1) = {0, 0, 255, 255};
    // Premultiplied output would give 128 in the colour channels here, so this pixel tells the two
    // forms apart.
    at(side - 1, side - 1) = {255, 255, 255, 128};
    return image;
}

// Each fill has its own colour, so the centre pixel shows which image of an icon was chosen.
const Pixel fill16{255, 0, 255, 255};
const Pixel fill32{255, 200, 0, 255};
const Pixel fill48{0, 200, 200, 255};

Result<RgbaImage> decode(const std::string& bytes) {
    const auto format = sniffImageFormat(bytes);
    // Broken input must pass this too: the damaged files below keep their leading bytes so that
    // the decoder, not the sniffing, rejects them.
    EXPECT_TRUE(format);
    return WicImageDecoder().decode(bytes, format.value_or(ImageFormat::Png));
}

TEST(WicImageDecoder, TheProgramsImagesMatchAnIndependentDecoder) {
    struct Case {
        const char* file;
        const char* reference; // ImageMagick's RGBA of the same image
        std::uint32_t side;
    };
    const Case cases[] = {
        {"16x16.png", "16x16.rgba", 16},
        {"24x24.png", "24x24.rgba", 24},
        {"32x32.png", "32x32.rgba", 32},
        {"48x48.png", "48x48.rgba", 48},
        {"64x64.png", "64x64.rgba", 64},
        {"128x128.png", "128x128.rgba", 128},
        {"128x128@2x.png", "128x128@2x.rgba", 256},
        {"256x256.png", "256x256.rgba", 256},
        // Six PNG-compressed images from 16 to 256: the largest is taken.
        {"icon.ico", "256x256.rgba", 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Result<RgbaImage> decoded = decode(readFile(c.file));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded->width, c.side);
        EXPECT_EQ(decoded->height, c.side);
        const std::string reference = readFile(c.reference);
        ASSERT_EQ(reference.size(), std::size_t{c.side} * c.side * 4);
        const std::string pixels(decoded->pixels.begin(), decoded->pixels.end());
        // mismatch below is given no end for the reference, so unequal sizes must stop the test
        // first.
        ASSERT_EQ(pixels.size(), reference.size());
        // The index of the first differing byte, or the full size when all agree. In a 16 pixel
        // wide image, byte 70 is the blue of pixel 17, at (1, 1).
        const auto differsAt = std::size_t(
            std::mismatch(pixels.begin(), pixels.end(), reference.begin()).first - pixels.begin());
        EXPECT_EQ(differsAt, pixels.size()) << "pixels differ from ImageMagick's from this byte";
        // Not only transparency: the artwork has opaque pixels in the middle.
        EXPECT_EQ(pixelAt(*decoded, c.side / 2, c.side / 2).a, 255);
    }
}

TEST(WicImageDecoder, IconsGiveTheirLargestImageWithAlphaKept) {
    struct Case {
        const char* name;
        std::vector<BitmapImage> images;
        std::uint32_t side;
        Pixel fill;
    };
    const std::vector<Case> cases = {
        {"largest last",
         {cornerImage(16, fill16), cornerImage(32, fill32), cornerImage(48, fill48)},
         48,
         fill48},
        {"largest first",
         {cornerImage(48, fill48), cornerImage(16, fill16), cornerImage(32, fill32)},
         48,
         fill48},
        {"largest between",
         {cornerImage(16, fill16), cornerImage(32, fill32), cornerImage(16, fill16)},
         32,
         fill32},
        {"of equal sizes the last",
         {cornerImage(16, fill16), cornerImage(32, fill48), cornerImage(32, fill32)},
         32,
         fill32},
        {"one image", {cornerImage(16, fill16)}, 16, fill16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<RgbaImage> decoded = decode(icoFile(c.images));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        const RgbaImage& image = *decoded;
        ASSERT_EQ(image.width, c.side);
        ASSERT_EQ(image.height, c.side);
        ASSERT_EQ(image.pixels.size(), std::size_t{c.side} * c.side * 4);
        const std::uint32_t last = c.side - 1;
        EXPECT_EQ(pixelAt(image, 0, 0), (Pixel{255, 0, 0, 255})) << "top row first, red first";
        // Only alpha is compared, leaving the colour beneath a fully transparent pixel open.
        EXPECT_EQ(pixelAt(image, 1, 0).a, 0);
        EXPECT_EQ(pixelAt(image, last, 0), (Pixel{0, 255, 0, 255}));
        EXPECT_EQ(pixelAt(image, 0, last), (Pixel{0, 0, 255, 255}));
        EXPECT_EQ(pixelAt(image, last, last), (Pixel{255, 255, 255, 128})) << "not premultiplied";
        EXPECT_EQ(pixelAt(image, c.side / 2, c.side / 2), c.fill);
    }
}

TEST(WicImageDecoder, IconsWithoutAlphaTakeTransparencyFromTheMask) {
    BitmapImage image = cornerImage(32, fill32, 24);
    for (int y = 0; y < 32; ++y) {
        for (int x = 16; x < 32; ++x) {
            // The right half is masked. Columns 15 and 16, checked below, sit on either side of
            // the edge and would expose a shifted or reversed mask.
            image.transparent[std::size_t(y * 32 + x)] = true;
        }
    }
    const Result<RgbaImage> decoded = decode(icoFile({image}));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(pixelAt(*decoded, 0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*decoded, 15, 16), fill32);
    EXPECT_EQ(pixelAt(*decoded, 16, 16).a, 0);
    // This corner is green in the colour rows, yet the mask wins.
    EXPECT_EQ(pixelAt(*decoded, 31, 0).a, 0);
}

TEST(WicImageDecoder, BrokenFilesGiveAnErrorAndNoImage) {
    const std::string png = readFile("64x64.png");
    const std::string ico = icoFile({cornerImage(16, fill16), cornerImage(32, fill32)});
    const std::string compressedIco = readFile("icon.ico");
    // The pixel data of the PNG, zeroed: no longer a valid deflate stream.
    std::string zeroedData = png;
    const std::size_t data = png.find("IDAT") + 4;
    std::fill(zeroedData.begin() + data, zeroedData.begin() + data + 64, '\0');
    // An icon whose second image lies past the end of the file.
    std::string pastEnd = ico;
    // Bytes 12 to 15 of the second entry hold its offset. These two writes turn 1166 into 0xFFF0 =
    // 65520, while the file has 5430 bytes.
    pastEnd[6 + 16 + 12] = '\xF0';
    pastEnd[6 + 16 + 13] = '\xFF';
    // An icon whose images are garbage.
    std::string garbage = ico.substr(0, 6 + 32) + std::string(ico.size() - 38, '\x5A');

    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cuts fall on structure: 8 bytes are the PNG signature, 33 add the complete IHDR chunk,
    // and 38 are the icon header with its two entries.
    const std::vector<Case> cases = {
        {"PNG signature only", png.substr(0, 8)},
        {"PNG header only", png.substr(0, 33)},
        {"PNG cut in half", png.substr(0, png.size() / 2)},
        {"PNG data zeroed", zeroedData},
        {"icon directory only", ico.substr(0, 6 + 32)},
        {"icon image past the end", pastEnd},
        {"icon images garbage", garbage},
        {"icon cut in half", ico.substr(0, ico.size() / 2)},
        {"compressed icon cut in half", compressedIco.substr(0, compressedIco.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<RgbaImage> decoded = decode(c.bytes);
        ASSERT_FALSE(decoded.ok());
        EXPECT_TRUE(decoded.error().starts_with("not a valid image: ")) << decoded.error();
    }
}

TEST(WicImageDecoder, ComIsSetUpForTheCallOnly) {
    const std::string png = readFile("16x16.png");
    // A thread without COM: the decoder sets it up and takes it down again.
    std::thread([&] {
        EXPECT_TRUE(decode(png).ok());
        // COM initialisation is counted per thread: S_OK means this is the first one here, so the
        // decoder left nothing behind.
        const HRESULT afterwards = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        EXPECT_EQ(afterwards, S_OK) << "COM was left initialised";
        CoUninitialize();
    }).join();
    // A thread in the multithreaded apartment keeps it.
    std::thread([&] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        EXPECT_TRUE(decode(png).ok());
        // S_FALSE proves the thread's own initialisation survived the decoding. It still adds to
        // the count, hence two CoUninitialize calls.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE) << "still initialised";
        CoUninitialize();
        CoUninitialize();
    }).join();
}

} // namespace
} // namespace vimlo
