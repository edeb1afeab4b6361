// Writes the icon files that the default-icon tests build into resource DLLs. Each is a
// bitmap-form .ico with exactly known pixels, so the tests can check every rule of turning
// an icon into RGBA: image choice by size, row order, channel order, alpha or mask.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
};

struct IconImage {
    int size = 0;
    int bitsPerPixel = 32;               // 32, 24 or 1
    std::vector<Rgba> pixels;            // top to bottom
    std::vector<bool> transparentInMask; // top to bottom
};

void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::size_t rowBytes(int width, int bitsPerPixel) {
    return ((static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32) * 4;
}

std::vector<std::uint8_t> encode(const IconImage& image) {
    const int n = image.size;
    std::vector<std::uint8_t> out;
    put32(out, 40);
    put32(out, n);
    put32(out, 2 * n); // colour bitmap and mask, stacked
    put16(out, 1);
    put16(out, image.bitsPerPixel);
    put32(out, 0); // BI_RGB
    const std::size_t colourRow = rowBytes(n, image.bitsPerPixel);
    const std::size_t maskRow = rowBytes(n, 1);
    put32(out, static_cast<std::uint32_t>((colourRow + maskRow) * n));
    for (int i = 0; i < 4; ++i) {
        put32(out, 0);
    }
    if (image.bitsPerPixel == 1) {
        put32(out, 0x000000); // palette: black, white
        put32(out, 0xFFFFFF);
    }
    // Rows bottom to top, as bitmaps store them.
    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(colourRow, 0);
        for (int x = 0; x < n; ++x) {
            const Rgba& p = image.pixels[static_cast<std::size_t>(y * n + x)];
            if (image.bitsPerPixel == 1) {
                if (p.r > 127) {
                    row[static_cast<std::size_t>(x / 8)] |=
                        static_cast<std::uint8_t>(0x80 >> (x % 8));
                }
                continue;
            }
            const std::size_t at = static_cast<std::size_t>(x) * (image.bitsPerPixel / 8);
            row[at] = p.b;
            row[at + 1] = p.g;
            row[at + 2] = p.r;
            if (image.bitsPerPixel == 32) {
                row[at + 3] = p.a;
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRow, 0);
        for (int x = 0; x < n; ++x) {
            if (image.transparentInMask[static_cast<std::size_t>(y * n + x)]) {
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

void writeIco(const std::string& path, const std::vector<IconImage>& images) {
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<unsigned>(images.size()));
    std::vector<std::vector<std::uint8_t>> encoded;
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const IconImage& image : images) {
        encoded.push_back(encode(image));
        out.push_back(static_cast<std::uint8_t>(image.size));
        out.push_back(static_cast<std::uint8_t>(image.size));
        out.push_back(image.bitsPerPixel == 1 ? 2 : 0);
        out.push_back(0);
        put16(out, 1);
        put16(out, image.bitsPerPixel);
        put32(out, static_cast<std::uint32_t>(encoded.back().size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(encoded.back().size());
    }
    for (const auto& bytes : encoded) {
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

// The corner pattern the tests look for: red top-left, green top-right, blue bottom-left,
// half-transparent white bottom-right, a fully transparent pixel right of the red one, and
// the rest in a colour that tells which image of the group was taken.
IconImage cornerImage(int size, Rgba fill, std::uint8_t alphaScale, int bitsPerPixel) {
    IconImage image{size, bitsPerPixel, {}, {}};
    image.pixels.assign(static_cast<std::size_t>(size * size), fill);
    image.transparentInMask.assign(static_cast<std::size_t>(size * size), false);
    auto at = [&](int x, int y) -> Rgba& {
        return image.pixels[static_cast<std::size_t>(y * size + x)];
    };
    at(0, 0) = {255, 0, 0, 255};
    at(1, 0) = {0, 0, 0, 0};
    at(size - 1, 0) = {0, 255, 0, 255};
    at(0, size - 1) = {0, 0, 255, 255};
    at(size - 1, size - 1) = {255, 255, 255, 128};
    for (Rgba& p : image.pixels) {
        p.a = static_cast<std::uint8_t>(p.a * alphaScale);
    }
    return image;
}

// Colour images without alpha: the left half is opaque by the mask, the right half not.
IconImage maskedImage(int size, Rgba fill, int bitsPerPixel) {
    IconImage image = cornerImage(size, fill, 0, bitsPerPixel);
    for (int y = 0; y < size; ++y) {
        for (int x = size / 2; x < size; ++x) {
            image.transparentInMask[static_cast<std::size_t>(y * size + x)] = true;
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const Rgba fill16{255, 0, 255, 255};
    const Rgba fill32{255, 200, 0, 255};
    const Rgba fill48{0, 200, 200, 255};
    writeIco(folder + "/corners.ico",
             {cornerImage(16, fill16, 1, 32), cornerImage(32, fill32, 1, 32),
              cornerImage(48, fill48, 1, 32)});
    writeIco(folder + "/masked32.ico", {maskedImage(32, fill32, 32), maskedImage(48, fill48, 32)});
    writeIco(folder + "/masked24.ico", {maskedImage(32, fill32, 24), maskedImage(48, fill48, 24)});
    IconImage mono = maskedImage(32, {255, 255, 255, 255}, 1);
    writeIco(folder + "/mono.ico", {mono});
    return 0;
}
