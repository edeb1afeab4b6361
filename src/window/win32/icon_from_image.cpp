/*
 * Turns RGBA pixels into a Windows icon by copying them into a 32-bit bitmap with alpha and
 * pairing it with a mask. Bad dimensions or a failed GDI call give an empty icon.
 */
#include "window/win32/icon_from_image.h"

#include <cstdint>

namespace vimlo {

ScopedIcon iconFromImage(const RgbaImage& image) {
    // Widened before multiplying. A 16 by 16 image must have exactly 1024 bytes, or the loop below
    // would read past its end.
    const std::size_t byteCount = static_cast<std::size_t>(image.width) * image.height * 4;
    if (image.width == 0 || image.height == 0 || image.pixels.size() != byteCount) {
        return nullptr;
    }
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = static_cast<LONG>(image.width);
    header.bV5Height = -static_cast<LONG>(image.height); // rows from the top
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    // On little-endian Windows these masks put the bytes in memory as blue, green, red, alpha.
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;

    void* bits = nullptr;
    ScopedBitmap colour(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header),
                                         DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!colour) {
        return nullptr;
    }
    auto* bgra = static_cast<std::uint8_t*>(bits);
    // Rows of 32-bit pixels need no padding, so one index runs through both buffers.
    for (std::size_t i = 0; i < byteCount; i += 4) {
        bgra[i] = image.pixels[i + 2];
        bgra[i + 1] = image.pixels[i + 1];
        bgra[i + 2] = image.pixels[i];
        bgra[i + 3] = image.pixels[i + 3];
    }
    // The alpha channel decides transparency; the mask only has to exist.
    ScopedBitmap mask(
        CreateBitmap(static_cast<int>(image.width), static_cast<int>(image.height), 1, 1, nullptr));
    if (!mask) {
        return nullptr;
    }
    ICONINFO parts{};
    parts.fIcon = TRUE;
    parts.hbmColor = colour.get();
    parts.hbmMask = mask.get();
    // CreateIconIndirect copies both bitmaps, so their owners may delete them on return.
    return ScopedIcon(CreateIconIndirect(&parts));
}

} // namespace vimlo
