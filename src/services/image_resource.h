#pragma once

#include <string>
#include <string_view>

#include "ports/rgba_image.h"
#include "shell/resource_table.h"

namespace vimlo {

// An image in the resource table: RGBA pixels and their size.
class ImageResource final : public Resource {
  public:
    explicit ImageResource(RgbaImage image) : image_(std::move(image)) {}
    static std::string kindNameOf() { return "an image"; }
    const RgbaImage& image() const { return image_; }
    std::size_t heldBytes() const override { return image_.pixels.size(); }

  private:
    RgbaImage image_;
};

// An image from RGBA bytes. Throws CallError when either side is zero or the byte
// count is not width * height * 4 (computed without overflow).
RgbaImage rgbaImageFrom(std::string_view rgba, std::uint32_t width, std::uint32_t height);

} // namespace vimlo
