/*
 * Loads the program's icon through GDI and converts it to RGBA pixels. The icon is split into a
 * colour and a mask bitmap, both read as 32-bit BGRA by the same helper. The mask is consulted
 * only when the colour bitmap carries no alpha, and the channels are reordered last. A step that
 * fails ends in an empty result, with the handles released by their owners.
 */
#include "window/win32/default_window_icon.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "window/win32/gdi_handles.h"

namespace vimlo {
namespace {

constexpr int fallbackIconSize = 32;
constexpr WORD programIconGroup = 32512;

// The bitmap's pixels as top-to-bottom 32-bit BGRA rows; none unless every row was copied.
std::optional<std::vector<std::uint8_t>> readPixels(HBITMAP bitmap, int width, int height) {
    // GetDIBits converts to the requested 32 bits, so even a one-bit mask comes out as four bytes
    // per pixel, at the same offsets as the colour.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    const ScopedMemoryDc dc(CreateCompatibleDC(nullptr));
    if (!dc) {
        return std::nullopt;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // negative: rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int copied = GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(height), pixels.data(),
                                 &info, DIB_RGB_COLORS);
    if (copied != height) {
        return std::nullopt;
    }
    return pixels;
}

} // namespace

std::optional<RgbaImage> makeDefaultWindowIcon() {
    const HMODULE module = GetModuleHandleW(nullptr);
    if (module == nullptr) {
        return std::nullopt;
    }
    return makeDefaultWindowIcon(module, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
}

std::optional<RgbaImage> makeDefaultWindowIcon(HMODULE module, int systemWidth, int systemHeight) {
    const int width = systemWidth < 1 ? fallbackIconSize : systemWidth;
    const int height = systemHeight < 1 ? fallbackIconSize : systemHeight;

    // Loaded without LR_SHARED, so this copy is ours to destroy.
    const ScopedIcon icon(static_cast<HICON>(LoadImageW(
        module, MAKEINTRESOURCEW(programIconGroup), IMAGE_ICON, width, height, LR_DEFAULTCOLOR)));
    if (!icon) {
        return std::nullopt;
    }
    ICONINFO parts{};
    if (!GetIconInfo(icon.get(), &parts)) {
        return std::nullopt;
    }
    // GetIconInfo creates both bitmaps for the caller, so they are owned before anything can
    // return.
    const ScopedBitmap colour(parts.hbmColor);
    const ScopedBitmap mask(parts.hbmMask);
    if (!colour) {
        return std::nullopt; // monochrome icons are not supported
    }

    std::optional<std::vector<std::uint8_t>> pixels = readPixels(colour.get(), width, height);
    if (!pixels) {
        return std::nullopt;
    }
    std::vector<std::uint8_t>& bgra = *pixels;
    // A single non-zero fourth byte is enough to treat the alpha channel as real; if all are zero,
    // the icon would come out invisible.
    bool hasAlpha = false;
    for (std::size_t i = 3; i < bgra.size(); i += 4) {
        hasAlpha = hasAlpha || bgra[i] != 0;
    }
    if (!hasAlpha) {
        // No alpha channel: the mask decides, black opaque and white transparent.
        if (!mask) {
            return std::nullopt;
        }
        const std::optional<std::vector<std::uint8_t>> maskPixels =
            readPixels(mask.get(), width, height);
        if (!maskPixels) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < bgra.size(); i += 4) {
            // One mask byte tells enough: black reads as 0 and gives alpha 255, white reads as 255
            // and gives 0.
            bgra[i + 3] = (*maskPixels)[i] == 0 ? 255 : 0;
        }
    }
    for (std::size_t i = 0; i < bgra.size(); i += 4) {
        // BGRA to RGBA: 10, 20, 30, 255 becomes 30, 20, 10, 255.
        std::swap(bgra[i], bgra[i + 2]);
    }
    return RgbaImage{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                     std::move(bgra)};
}

} // namespace vimlo
