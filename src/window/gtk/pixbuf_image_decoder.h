#pragma once

#include "services/image_headers.h"

namespace vimlo {

// PNG and ICO through gdk-pixbuf's loaders for exactly those two formats. Callers check
// the declared size first (declaredPixels).
class PixbufImageDecoder final : public ImageDecoder {
  public:
    Result<RgbaImage> decode(std::string_view bytes, ImageFormat format) const override;
};

} // namespace vimlo
