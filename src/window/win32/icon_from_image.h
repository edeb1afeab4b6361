#pragma once

#include "ports/rgba_image.h"
#include "window/win32/gdi_handles.h"

namespace vimlo {

// A colour icon with the image's pixels and alpha; null when the system cannot make it.
ScopedIcon iconFromImage(const RgbaImage& image);

} // namespace vimlo
