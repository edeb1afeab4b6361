#pragma once

#include "services/image_headers.h"

namespace vimlo {

// PNG and ICO through the Windows Imaging Component, to straight (not premultiplied) RGBA.
// Of an icon's images the largest is taken, as on Linux. Callers check the declared size
// first (declaredPixels). Runs on a thread where COM is apartment-threaded or not yet
// initialised; it initialises COM for the call when needed.
class WicImageDecoder final : public ImageDecoder {
  public:
    Result<RgbaImage> decode(std::string_view bytes, ImageFormat format) const override;
};

} // namespace vimlo
