#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "ports/rgba_image.h"

namespace vimlo {

// A new pixbuf (owned by the caller) holding a copy of the image's pixels.
GdkPixbuf* pixbufOf(const RgbaImage& image);

} // namespace vimlo
