#include "services/image_headers.h"

#include <algorithm>
#include <vector>

namespace vimlo {
namespace {

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    }
    return value;
}

std::uint32_t littleEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    }
    return value;
}

// A PNG's size from its header chunk, which must come first.
std::optional<std::uint64_t> pngPixels(std::string_view bytes) {
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    return std::uint64_t(bigEndian32(bytes, 16)) * bigEndian32(bytes, 20);
}

// One image of an icon as its directory entry and its own header describe it.
struct IconImage {
    std::uint64_t directoryPixels = 0;
    // From the image's own header (a PNG's, or a bitmap's with twice the height for its
    // mask), which is what decoders believe; none when the header is cut short.
    std::optional<std::uint64_t> headerPixels;
    // The image's bytes as the entry bounds them, cut at the end of the file.
    std::string_view data;
};

// The icon's images in directory order, or nullopt when the directory is cut short.
std::optional<std::vector<IconImage>> iconImages(std::string_view bytes) {
    if (bytes.size() < 6) {
        return std::nullopt;
    }
    const std::uint32_t count = littleEndian(bytes, 4, 2);
    std::vector<IconImage> images;
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::size_t entry = 6 + std::size_t(index) * 16;
        if (entry + 16 > bytes.size()) {
            return std::nullopt;
        }
        IconImage image;
        const std::uint32_t width = std::uint8_t(bytes[entry]) ? std::uint8_t(bytes[entry]) : 256;
        const std::uint32_t height =
            std::uint8_t(bytes[entry + 1]) ? std::uint8_t(bytes[entry + 1]) : 256;
        image.directoryPixels = std::uint64_t(width) * height;
        const std::uint32_t offset = littleEndian(bytes, entry + 12, 4);
        if (offset < bytes.size()) {
            // The header is read past the entry's stated size: a decoder may do the same.
            const std::string_view rest = bytes.substr(offset);
            image.data = rest.substr(0, littleEndian(bytes, entry + 8, 4));
            if (sniffImageFormat(rest) == ImageFormat::Png) {
                image.headerPixels = pngPixels(rest);
            } else if (rest.size() >= 12) {
                const auto bitmapWidth = std::int32_t(littleEndian(rest, 4, 4));
                const auto bitmapHeight = std::int32_t(littleEndian(rest, 8, 4));
                const std::uint64_t w =
                    bitmapWidth < 0 ? 0u - std::uint64_t(bitmapWidth) : bitmapWidth;
                const std::uint64_t h =
                    bitmapHeight < 0 ? 0u - std::uint64_t(bitmapHeight) : bitmapHeight;
                image.headerPixels = w * (h / 2);
            }
        }
        images.push_back(image);
    }
    return images;
}

std::optional<std::uint64_t> icoPixels(std::string_view bytes) {
    const auto images = iconImages(bytes);
    if (!images) {
        return std::nullopt;
    }
    std::uint64_t largest = 0;
    for (const IconImage& image : *images) {
        largest = std::max({largest, image.directoryPixels, image.headerPixels.value_or(0)});
    }
    return largest;
}

} // namespace

std::optional<std::uint64_t> declaredPixels(std::string_view bytes, ImageFormat format) {
    return format == ImageFormat::Png ? pngPixels(bytes) : icoPixels(bytes);
}

std::optional<std::string_view> pngInIcon(std::string_view bytes) {
    const auto images = iconImages(bytes);
    if (!images || images->empty()) {
        return std::nullopt;
    }
    const IconImage* shown = &images->front();
    for (const IconImage& image : *images) {
        if (image.headerPixels.value_or(image.directoryPixels) >=
            shown->headerPixels.value_or(shown->directoryPixels)) {
            shown = &image;
        }
    }
    if (sniffImageFormat(shown->data) != ImageFormat::Png) {
        return std::nullopt;
    }
    return shown->data;
}

std::optional<ImageFormat> sniffImageFormat(std::string_view bytes) {
    constexpr std::string_view png("\x89PNG\r\n\x1a\n", 8);
    // An icon directory: reserved 0, type 1, then at least one entry.
    constexpr std::string_view ico("\0\0\1\0", 4);
    if (bytes.starts_with(png)) {
        return ImageFormat::Png;
    }
    if (bytes.size() >= 6 && bytes.starts_with(ico) && (bytes[4] != 0 || bytes[5] != 0)) {
        return ImageFormat::Ico;
    }
    return std::nullopt;
}

} // namespace vimlo
