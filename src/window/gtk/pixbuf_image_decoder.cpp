/*
 * Decodes PNG or ICO bytes into tightly packed RGBA by feeding them to a gdk-pixbuf loader in one
 * write. An icon that holds a PNG is first narrowed to that PNG and decoded as such. Each failing
 * step returns a Failure with the loader's message or a fallback text.
 */
#include "window/gtk/pixbuf_image_decoder.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/posix/gobject_ptr.h"

namespace vimlo {
namespace {

// Takes ownership of the error and frees it; a null error gives the fallback.
std::string takeMessage(GError* error, const char* fallback) {
    g_autoptr(GError) owned = error;
    return owned && owned->message ? owned->message : fallback;
}

} // namespace

Result<RgbaImage> PixbufImageDecoder::decode(std::string_view bytes, ImageFormat format) const {
    // gdk-pixbuf's icon loader refuses images stored as PNG, which most icons made today use.
    if (format == ImageFormat::Ico) {
        if (const auto png = pngInIcon(bytes)) {
            bytes = *png;
            format = ImageFormat::Png;
        }
    }
    GError* error = nullptr;
    GObjectPtr<GdkPixbufLoader> loader(
        gdk_pixbuf_loader_new_with_type(format == ImageFormat::Png ? "png" : "ico", &error));
    if (!loader) {
        return Failure{takeMessage(error, "no image loader")};
    }
    const bool written = gdk_pixbuf_loader_write(
        loader.get(), reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), &error);
    // Closing is needed on every path; after a failed write it only reports that failure.
    const bool closed = gdk_pixbuf_loader_close(loader.get(), written ? &error : nullptr);
    // The loader keeps ownership of this pixbuf, so it must not be released here.
    GdkPixbuf* decoded = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
    if (!decoded) {
        return Failure{"not a valid image: " + takeMessage(error, "no pixels")};
    }
    // Makes a new four-channel copy, with opaque alpha where the source had none, so the copying
    // below can count on four bytes per pixel.
    GObjectPtr<GdkPixbuf> rgba(gdk_pixbuf_add_alpha(decoded, FALSE, 0, 0, 0));
    if (!rgba) {
        return Failure{"out of memory while decoding"};
    }
    RgbaImage image;
    image.width = std::uint32_t(gdk_pixbuf_get_width(rgba.get()));
    image.height = std::uint32_t(gdk_pixbuf_get_height(rgba.get()));
    const std::size_t stride = std::size_t(gdk_pixbuf_get_rowstride(rgba.get()));
    const guint8* pixels = gdk_pixbuf_read_pixels(rgba.get());
    image.pixels.reserve(std::size_t(image.width) * image.height * 4);
    // Rows may be padded to the stride, so each is copied without its padding.
    for (std::uint32_t row = 0; row < image.height; ++row) {
        const guint8* start = pixels + row * stride;
        image.pixels.insert(image.pixels.end(), start, start + std::size_t(image.width) * 4);
    }
    return image;
}

} // namespace vimlo
