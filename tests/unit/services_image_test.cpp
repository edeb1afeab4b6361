#include <gtest/gtest.h>

#include "services/image_decoder.h"
#include "services/image_resource.h"
#include "services_fixture.h"

namespace vimlo {
namespace {

TEST(ImageChecks, RgbaLengthMustBeWidthTimesHeightTimesFour) {
    struct Case {
        std::size_t bytes;
        std::uint32_t width;
        std::uint32_t height;
        bool accepted;
    };
    const Case cases[] = {
        {4, 1, 1, true},
        {24, 2, 3, true},
        {23, 2, 3, false},
        {25, 2, 3, false},
        {0, 0, 0, false},
        {0, 0, 5, false},
        // Products that wrap around in 32 or 64 bits must not pass for small inputs.
        {0, 65536, 65536, false},
        {4, 4294967295u, 4294967295u, false},
        {0, 2147483648u, 2147483648u, false},
    };
    for (const Case& c : cases) {
        const std::string rgba(c.bytes, '\x7f');
        if (c.accepted) {
            const RgbaImage image = rgbaImageFrom(rgba, c.width, c.height);
            EXPECT_EQ(image.pixels.size(), c.bytes);
        } else {
            EXPECT_THROW(rgbaImageFrom(rgba, c.width, c.height), ArgumentError)
                << c.width << "x" << c.height;
        }
    }
}

TEST(ImageChecks, OnlyPngAndIcoSignaturesAreDecoded) {
    using namespace std::string_view_literals;
    EXPECT_EQ(sniffImageFormat("\x89PNG\r\n\x1a\nrest"sv), ImageFormat::Png);
    EXPECT_EQ(sniffImageFormat("\0\0\1\0\1\0"sv), ImageFormat::Ico);
    EXPECT_EQ(sniffImageFormat("\0\0\1\0\0\0"sv), std::nullopt); // no icon in it
    EXPECT_EQ(sniffImageFormat("\0\0\2\0\1\0"sv), std::nullopt); // a cursor file
    EXPECT_EQ(sniffImageFormat("GIF89a"sv), std::nullopt);
    EXPECT_EQ(sniffImageFormat("\x89PN"sv), std::nullopt);
    EXPECT_EQ(sniffImageFormat(""sv), std::nullopt);
}

TEST(ImageService, AnImageFromRgbaBytesGivesBackItsPixelsAndSize) {
    ServicesFixture services;
    const nlohmann::json rid =
        services.ok("image|new", {{"rgba", {1, 2, 3, 4, 5, 6, 7, 8}}, {"width", 2}, {"height", 1}});
    ASSERT_TRUE(rid.is_number_unsigned());
    EXPECT_EQ(services.ok("image|size", {{"rid", rid}}),
              nlohmann::json({{"width", 2}, {"height", 1}}));
    const CallResult rgba = services.call("image|rgba", nlohmann::json{{"rid", rid}});
    ASSERT_TRUE(rgba.ok);
    EXPECT_EQ(std::get<std::string>(rgba.value), std::string("\1\2\3\4\5\6\7\x08", 8));

    // A typed array arrives as an object with index keys.
    const nlohmann::json typed = services.ok(
        "image|new",
        {{"rgba", {{"0", 9}, {"1", 9}, {"2", 9}, {"3", 255}}}, {"width", 1}, {"height", 1}});
    EXPECT_NE(typed, rid);

    services.ok("resources|close", {{"rid", rid}});
    EXPECT_EQ(services.error("image|size", {{"rid", rid}}),
              "invalid args `rid`: no resource with id " + rid.dump());
    EXPECT_EQ(services.error("resources|close", {{"rid", rid}}),
              "invalid args `rid`: no resource with id " + rid.dump());
}

TEST(ImageService, RawBytesTakeTheirSizeFromHeaders) {
    ServicesFixture services;
    Call call;
    const CallResult made = [&] {
        Service* image = services.app.services.find("image");
        call.payload = std::string(8, '\x10');
        call.headers = {{"width", "1"}, {"height", "2"}};
        std::optional<CallResult> result;
        Responder respond = [&](CallResult answer) { result = std::move(answer); };
        image->invoke("new", call, respond);
        return *result;
    }();
    ASSERT_TRUE(made.ok);
    const auto rid = std::get<nlohmann::json>(made.value);
    EXPECT_EQ(services.ok("image|size", {{"rid", rid}}),
              nlohmann::json({{"width", 1}, {"height", 2}}));
}

TEST(ImageService, BadArgumentsAreNamedAndNothingIsMade) {
    ServicesFixture services;
    const nlohmann::json menu = services.ok("menu|new", {{"kind", "Menu"}})["rid"];
    const std::pair<const char*, nlohmann::json> cases[] = {
        {"image|new", {{"width", 1}, {"height", 1}}},
        {"image|new", {{"rgba", {1, 2, 3}}, {"width", 1}, {"height", 1}}},
        {"image|new", {{"rgba", {1, 2, 3, 256}}, {"width", 1}, {"height", 1}}},
        {"image|new", {{"rgba", {1, 2, 3, -1}}, {"width", 1}, {"height", 1}}},
        {"image|new", {{"rgba", "AAAA"}, {"width", 1}, {"height", 1}}},
        {"image|new", {{"rgba", {{"0", 1}, {"2", 1}}}, {"width", 1}, {"height", 1}}},
        {"image|new", {{"rgba", {1, 2, 3, 4}}, {"width", 1e300}, {"height", 1}}},
        {"image|new", {{"rgba", {1, 2, 3, 4}}, {"width", 4294967295u}, {"height", 4294967295u}}},
        {"image|from_bytes", {{"bytes", {71, 73, 70, 56, 57, 97}}}},
        {"image|from_bytes", nlohmann::json::object()},
        {"image|from_path", {{"path", "/nonexistent/file.png"}}},
        {"image|from_path", {{"path", "/dev/zero"}}},
        {"image|from_path", {{"path", "/"}}},
        {"image|size", {{"rid", menu}}},
        {"image|rgba", {{"rid", 0}}},
        {"image|rgba", {{"rid", 9007199254740993.0}}},
        {"resources|close", {{"rid", "1"}}},
    };
    for (const auto& [command, args] : cases) {
        const std::string error = services.error(command, args);
        EXPECT_TRUE(error.starts_with("invalid args `")) << command << " " << args << ": " << error;
    }
}

TEST(ImageService, WithoutADecoderDecodingSaysSo) {
    ServicesFixture services;
    const nlohmann::json png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0};
    EXPECT_EQ(services.error("image|from_bytes", {{"bytes", png}}),
              "decoding images is not available on this system");
}

} // namespace
} // namespace vimlo
