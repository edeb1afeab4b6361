#include "services/image_decoder.h"

namespace vimlo {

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
