#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ports/image_decoder.h"

namespace vimlo {

// What the headers of an image file a page hands the host say, read before any decoder (the
// system's, behind ImageDecoder) sees the file.

// The format by the file's signature, or nullopt.
std::optional<ImageFormat> sniffImageFormat(std::string_view bytes);

// Images are refused beyond this many pixels (256 MiB of RGBA). A few bytes of a
// compressed file can declare gigapixels, so the limit is checked on the headers, before
// any decoder allocates or inflates anything.
inline constexpr std::uint64_t maxDecodedPixels = std::uint64_t(1) << 26;

// The largest pixel count the file's headers declare (for an icon: of any image in it),
// or nullopt when the headers are cut short.
std::optional<std::uint64_t> declaredPixels(std::string_view bytes, ImageFormat format);

// The PNG stream of the image an icon shows (its largest, the last of equal ones) when that
// image is stored as PNG, or nullopt. Not every icon decoder reads PNG inside icons.
std::optional<std::string_view> pngInIcon(std::string_view bytes);

} // namespace vimlo
