#pragma once

#include <cstdint>
#include <vector>

namespace vimlo {

// Pixels as red, green, blue, alpha bytes, rows from top to bottom.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

} // namespace vimlo
