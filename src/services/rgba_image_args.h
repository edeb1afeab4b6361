#pragma once

#include <cstdint>
#include <string_view>

#include "ports/rgba_image.h"

namespace vimlo {

// An image from RGBA bytes. Throws CallError when either side is zero or the byte
// count is not width * height * 4 (computed without overflow).
RgbaImage rgbaImageFrom(std::string_view rgba, std::uint32_t width, std::uint32_t height);

} // namespace vimlo
