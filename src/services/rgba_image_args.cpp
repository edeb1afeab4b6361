#include "services/rgba_image_args.h"

#include <limits>

#include "services/service_args.h"

namespace vimlo {

RgbaImage rgbaImageFrom(std::string_view rgba, std::uint32_t width, std::uint32_t height) {
    if (width == 0) {
        throw invalidArgument("width", "must be at least 1");
    }
    if (height == 0) {
        throw invalidArgument("height", "must be at least 1");
    }
    // Both sides are below 2^32, so the pixel count fits in 64 bits; its byte count fits
    // only while the count is at most a quarter of the range.
    const std::uint64_t pixels = std::uint64_t(width) * height;
    if (pixels > std::numeric_limits<std::uint64_t>::max() / 4 || rgba.size() != pixels * 4) {
        throw invalidArgument("rgba", "expected width * height * 4 bytes (" +
                                          std::to_string(width) + " * " + std::to_string(height) +
                                          " * 4), got " + std::to_string(rgba.size()));
    }
    RgbaImage image{width, height, {}};
    image.pixels.assign(rgba.begin(), rgba.end());
    return image;
}

} // namespace vimlo
