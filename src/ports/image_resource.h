#pragma once

#include <string>
#include <utility>

#include "ports/resource.h"
#include "ports/rgba_image.h"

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

} // namespace vimlo
