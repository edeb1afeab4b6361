#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "ports/rgba_image.h"

namespace vimlo {

// The image files pages may hand the host. Other formats are refused before any decoder
// sees them, so only these two parsers face page data.
enum class ImageFormat { Png, Ico };

// Turns PNG or ICO bytes into RGBA pixels, or says why it cannot; each platform brings its
// own.
class ImageDecoder {
  public:
    virtual ~ImageDecoder() = default;
    virtual Result<RgbaImage> decode(std::string_view bytes, ImageFormat format) const = 0;
};

} // namespace vimlo
