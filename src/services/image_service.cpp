/*
 * Creates images from raw pixels, from encoded bytes or from a file, and gives their pixels and
 * size back to pages. New images end in added, which stores them in the shared resource table
 * under the calling webview's label. Encoded input first passes through decoded, where the format
 * and the declared size are checked before the decoder runs. Later calls name a stored image by
 * its "rid".
 */
#include "services/service_factories.h"

#include <utility>

#include "platform/regular_file.h"
#include "ports/image_resource.h"
#include "services/image_headers.h"
#include "services/rgba_image_args.h"
#include "services/service_args.h"

namespace vimlo {
namespace {

// Image files larger than this are refused before they are read.
constexpr std::size_t maxImageFileBytes = 64 * 1024 * 1024;

// A number argument that a raw-bytes call carries in a request header of the same name
// (the page passes it in the invoke options' headers).
std::uint32_t headerNumber(const Call& call, std::string_view name) {
    const auto header = findHeader(call.headers, name);
    if (!header) {
        throw invalidArgument(name, "a value is required (a header, with raw bytes)");
    }
    // The parse is told not to throw, so malformed header text becomes a discarded JSON value that
    // requiredUnsigned then judges. A width header of "640" is wrapped as {"width": 640}, which
    // lets headers and JSON arguments share one number check.
    return requiredUnsigned(nlohmann::json{{name, nlohmann::json::parse(*header, nullptr, false)}},
                            name);
}

// The size limit is handed to the reader, and a status other than Read becomes an argument error
// that names the path.
std::string readImageFile(const std::string& path) {
    FileRead read = readRegularFile(path, maxImageFileBytes);
    switch (read.status) {
    case FileRead::Status::Read:
        break;
    case FileRead::Status::NotRegular:
        throw invalidArgument("path", "not a regular file: " + path);
    case FileRead::Status::TooLarge:
        throw invalidArgument("path", "the file is larger than 64 MiB: " + path);
    case FileRead::Status::Unreadable:
        throw invalidArgument("path", "cannot read " + path);
    }
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return.
    return std::move(read.bytes);
}

// Images made from RGBA bytes or decoded from PNG and ICO files, kept in the resource
// table.
class ImageService final : public CommandTableService {
  public:
    ImageService(ResourceTable& resources, const ImageDecoder& imageDecoder)
        : resources_(resources), imageDecoder_(imageDecoder) {
        add("new", [this](const Call& call) {
            // A string payload is the raw pixel data itself, which leaves no room for other
            // arguments, so width and height come from headers. A JSON payload carries all three
            // as arguments.
            if (const auto* raw = std::get_if<std::string>(&call.payload)) {
                return added(call, rgbaImageFrom(*raw, headerNumber(call, "width"),
                                                 headerNumber(call, "height")));
            }
            const nlohmann::json& args = jsonArgs(call);
            const nlohmann::json* rgba = findArg(args, "rgba");
            if (!rgba) {
                throw invalidArgument("rgba", "a value is required");
            }
            const std::uint32_t width = requiredUnsigned(args, "width");
            const std::uint32_t height = requiredUnsigned(args, "height");
            return added(call, rgbaImageFrom(bytesFromJson(*rgba, "rgba"), width, height));
        });
        add("from_bytes", [this](const Call& call) {
            if (const auto* raw = std::get_if<std::string>(&call.payload)) {
                return decoded(call, *raw, "bytes");
            }
            const nlohmann::json* bytes = findArg(jsonArgs(call), "bytes");
            if (!bytes) {
                throw invalidArgument("bytes", "a value is required");
            }
            // The bytes are a temporary that lives until decoded returns, long enough for the view
            // it takes.
            return decoded(call, bytesFromJson(*bytes, "bytes"), "bytes");
        });
        add("from_path", [this](const Call& call) {
            return decoded(call, readImageFile(requiredText(call, "path")), "path");
        });
        add("rgba", [this](const Call& call) {
            // The shared pointer keeps the image alive while its pixels are copied.
            const auto image = imageArg(call);
            const auto& pixels = image->image().pixels;
            return CallResult::bytes(std::string(pixels.begin(), pixels.end()));
        });
        add("size", [this](const Call& call) {
            const RgbaImage& image = imageArg(call)->image();
            return CallResult::success({{"width", image.width}, {"height", image.height}});
        });
    }

    std::string_view name() const override { return "image"; }

  private:
    std::shared_ptr<ImageResource> imageArg(const Call& call) {
        return resources_.get<ImageResource>(requiredUnsigned(jsonArgs(call), "rid"), "rid");
    }

    // The table shares ownership of the image, and what it returns for the new entry is the page's
    // answer.
    CallResult added(const Call& call, RgbaImage image) {
        return CallResult::success(
            resources_.add(std::make_shared<ImageResource>(std::move(image)), call.webviewLabel));
    }

    // The argument name is used for error messages alone, so a failure points at "bytes" or
    // "path", whichever the page sent.
    CallResult decoded(const Call& call, std::string_view bytes, std::string_view argument) {
        const auto format = sniffImageFormat(bytes);
        if (!format) {
            throw invalidArgument(argument, "not a PNG or ICO image");
        }
        // The limit itself is still allowed: 8192 x 8192 is exactly 67108864 pixels and passes,
        // while 8193 x 8192 is refused. Headers that are cut short count as 0 here, which leaves
        // the verdict on such a file to the decoder.
        if (declaredPixels(bytes, *format).value_or(0) > maxDecodedPixels) {
            throw invalidArgument(argument, "the image has more than " +
                                                std::to_string(maxDecodedPixels) + " pixels");
        }
        Result<RgbaImage> result = imageDecoder_.decode(bytes, *format);
        // The decoder's own message is passed on as an argument error, and nothing has been added
        // to the table at this point.
        if (!result) {
            throw invalidArgument(argument, result.error());
        }
        return added(call, std::move(result).value());
    }

    ResourceTable& resources_;
    const ImageDecoder& imageDecoder_;
};

} // namespace

std::unique_ptr<Service> makeImageService(ResourceTable& resources,
                                          const ImageDecoder& imageDecoder) {
    return std::make_unique<ImageService>(resources, imageDecoder);
}

} // namespace vimlo
