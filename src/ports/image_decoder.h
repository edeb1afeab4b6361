#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ports/rgba_image.h"

namespace vimlo {

// The image files pages may hand the host. Other formats are refused before any decoder
// sees them, so only these two parsers face page data.
enum class ImageFormat { Png, Ico };

struct DecodedImage {
    std::optional<RgbaImage> image;
    std::string error;
};

// Turns PNG or ICO bytes into RGBA pixels; each platform brings its own.
class ImageDecoder {
  public:
    virtual ~ImageDecoder() = default;
    virtual DecodedImage decode(std::string_view bytes, ImageFormat format) const = 0;
};

} // namespace vimlo
