/*
 * Copies tightly packed RGBA rows, four bytes to a pixel, into a buffer that the new pixbuf
 * shares.
 */
#include "window/gtk/pixbuf.h"

namespace vimlo {

GdkPixbuf* pixbufOf(const RgbaImage& image) {
    GBytes* bytes = g_bytes_new(image.pixels.data(), image.pixels.size());
    GdkPixbuf* pixbuf =
        gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, int(image.width),
                                  int(image.height), int(image.width * 4));
    // The pixbuf holds its own reference.
    g_bytes_unref(bytes);
    return pixbuf;
}

} // namespace vimlo
