// The default window icon from a module's icon group 32512. The test program carries the
// corner-pattern icon itself; the other groups come from resource DLLs beside it.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/win32/wide_text.h"
#include "window/win32/default_window_icon.h"

namespace vimlo {
namespace {

// Filled in by main from the command line before the tests run. It stays 0 when the option is
// missing, which the test that needs it reports as a failure.
int expectedSystemIconSize = 0;

struct Pixel {
    std::uint8_t r, g, b, a;
    bool operator==(const Pixel&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Pixel.
// The int{} conversions make the channels print as numbers; a uint8_t would be written as a
// character.
void PrintTo(const Pixel& p, std::ostream* out) {
    *out << "rgba(" << int{p.r} << ", " << int{p.g} << ", " << int{p.b} << ", " << int{p.a} << ")";
}

Pixel pixelAt(const RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    // Rows run top to bottom with four bytes per pixel and no padding. In an image 32 wide, pixel
    // (1, 2) starts at (2 * 32 + 1) * 4 = 260. The index is not checked, so x and y must lie
    // inside the image.
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

// The fill colour that tells which image of a group was taken (see make_test_icons.cpp).
Pixel fillOfImage(std::uint32_t size) {
    return size == 48 ? Pixel{0, 200, 200, 255} : Pixel{255, 200, 0, 255};
}

// Loads a DLL by full path from the folder of the test program, so the current directory plays no
// part. The caller releases the module with FreeLibrary.
HMODULE moduleBesideTest(const wchar_t* fileName) {
    std::wstring path(MAX_PATH, L'\0');
    // The call returns the number of characters written without the terminator, and resizing to it
    // cuts off the unused rest of the buffer.
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    // The + 1 keeps the separator: "C:\t\test.exe" gives "C:\t\" plus the file name. Without a
    // separator, npos + 1 wraps to 0 and the file name stands alone.
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + fileName;
    const HMODULE module = LoadLibraryW(path.c_str());
    EXPECT_NE(module, nullptr) << "cannot load the resource DLL";
    return module;
}

// The corners work together. Swapping red and blue while also flipping the rows would leave both
// left corners looking right, but the green corner would then no longer be at the top. The centre
// pixel shows which image of the group was used.
void expectCornerPattern(const RgbaImage& icon) {
    const std::uint32_t last = icon.width - 1;
    EXPECT_EQ(pixelAt(icon, 0, 0), (Pixel{255, 0, 0, 255})) << "top-left, red first";
    EXPECT_EQ(pixelAt(icon, 1, 0).a, 0) << "the icon's own transparency, not the mask's";
    EXPECT_EQ(pixelAt(icon, last, 0), (Pixel{0, 255, 0, 255})) << "top-right";
    EXPECT_EQ(pixelAt(icon, 0, icon.height - 1), (Pixel{0, 0, 255, 255})) << "bottom-left";
    EXPECT_EQ(pixelAt(icon, last, icon.height - 1).a, 128) << "partial alpha kept";
    EXPECT_EQ(pixelAt(icon, icon.width / 2, icon.height / 2), fillOfImage(icon.width));
}

struct SizeCase {
    int systemWidth;
    int systemHeight;
    std::uint32_t width;
    std::uint32_t height;
};

TEST(DefaultWindowIcon, TakesTheGroupImageOfTheSystemIconSize) {
    const std::array<SizeCase, 5> cases = {{
        {32, 32, 32, 32},
        {48, 48, 48, 48},
        {0, 0, 32, 32},   // no size from the system
        {-3, 48, 32, 48}, // each side on its own
        {48, 0, 48, 32},
    }};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.systemWidth) + "x" + std::to_string(c.systemHeight));
        const std::optional<RgbaImage> icon =
            makeDefaultWindowIcon(GetModuleHandleW(nullptr), c.systemWidth, c.systemHeight);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->width, c.width);
        EXPECT_EQ(icon->height, c.height);
        ASSERT_EQ(icon->pixels.size(), std::size_t{c.width} * c.height * 4);
        // The icons are square, so for a mixed size such as 32 by 48 no image fits exactly and
        // only the dimensions are checked.
        if (c.width == c.height) {
            expectCornerPattern(*icon);
        }
    }
}

TEST(DefaultWindowIcon, UsesTheSystemsLargeIconSizeAndTheProgramsOwnModule) {
    ASSERT_GT(expectedSystemIconSize, 0) << "run with --system-icon-size=N";
    const std::optional<RgbaImage> icon = makeDefaultWindowIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, static_cast<std::uint32_t>(expectedSystemIconSize));
    EXPECT_EQ(icon->height, static_cast<std::uint32_t>(expectedSystemIconSize));
    expectCornerPattern(*icon);
}

TEST(DefaultWindowIcon, ImagesWithoutAlphaTakeTransparencyFromTheMask) {
    // The two files lack alpha in different ways: the 32-bit images have an alpha byte that is
    // zero in every pixel, the 24-bit ones have no alpha byte. Both must fall back to the mask.
    for (const wchar_t* dll : {L"icon-masked32.dll", L"icon-masked24.dll"}) {
        const HMODULE module = moduleBesideTest(dll);
        for (const int size : {32, 48}) {
            SCOPED_TRACE(narrow(dll) + " at " + std::to_string(size));
            const std::optional<RgbaImage> icon = makeDefaultWindowIcon(module, size, size);
            ASSERT_TRUE(icon);
            // First column of the transparent half. At size 32 it is 16, so column 15 must still
            // show the fill colour and column 16 must have alpha 0.
            const auto half = static_cast<std::uint32_t>(size / 2);
            // Black in the mask (left half) is opaque, white (right half) transparent.
            EXPECT_EQ(pixelAt(*icon, 0, 0), (Pixel{255, 0, 0, 255}));
            EXPECT_EQ(pixelAt(*icon, 0, icon->height - 1), (Pixel{0, 0, 255, 255}));
            EXPECT_EQ(pixelAt(*icon, half - 1, half), fillOfImage(icon->width));
            EXPECT_EQ(pixelAt(*icon, half, half).a, 0);
            // This corner is green in the colour bitmap, so only the mask can make it transparent.
            EXPECT_EQ(pixelAt(*icon, icon->width - 1, 0).a, 0);
        }
        FreeLibrary(module);
    }
}

TEST(DefaultWindowIcon, NoIconAndNoMessageForMonochromeOrMissingGroups) {
    for (const wchar_t* dll : {L"icon-mono.dll", L"icon-other-id.dll"}) {
        const HMODULE module = moduleBesideTest(dll);
        // Capturing starts after the DLL is loaded and ends before the expectations, so it holds
        // only what makeDefaultWindowIcon prints and a failure report is not swallowed.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const std::optional<RgbaImage> icon = makeDefaultWindowIcon(module, 32, 32);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(icon) << narrow(dll);
        EXPECT_EQ(out + err, "");
        FreeLibrary(module);
    }
}

} // namespace
} // namespace vimlo

int main(int argc, char** argv) {
    // Removes GoogleTest's own flags from argv first, so the loop below sees only what is left.
    testing::InitGoogleTest(&argc, argv);
    const std::string option = "--system-icon-size=";
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).rfind(option, 0) == 0) {
            // Skips the 19 characters of the option, so "--system-icon-size=48" yields 48.
            // std::stoi throws if no number follows.
            vimlo::expectedSystemIconSize = std::stoi(argv[i] + option.size());
        }
    }
    return RUN_ALL_TESTS();
}
