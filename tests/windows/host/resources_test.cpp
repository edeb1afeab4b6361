// Reads the resources back from a built Windows executable (its path is the one argument)
// and checks the program's identity: icon images and group, version block, manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <regex>

#include "pe_resources.h"
#include "version_block.h"

namespace vimlo {
namespace {

constexpr std::uint32_t rtIcon = 3;
constexpr std::uint32_t rtGroupIcon = 14;
constexpr std::uint32_t rtVersion = 16;
constexpr std::uint32_t rtManifest = 24;
constexpr std::uint32_t englishUnitedStates = 1033;

// Set by main before the tests run, since the suite's set-up opens whatever path this holds.
std::string exePath;

// The executable is read once for the whole suite. The tests share the one PeFile and only read
// it, so they can run in any order or alone through a filter.
class ExecutableResources : public testing::Test {
  protected:
    static void SetUpTestSuite() { file = new PeFile(readPeFile(exePath)); }
    static void TearDownTestSuite() {
        delete file;
        file = nullptr;
    }

    // The pointers lead into file->resources, so they last only as long as file does. Directory
    // order is kept, and the icon test relies on it to pair images with group entries. An entry
    // whose type is a text name is left out whatever its numeric type says.
    static std::vector<const PeResource*> ofType(std::uint32_t type) {
        std::vector<const PeResource*> found;
        for (const PeResource& r : file->resources) {
            if (r.typeName.empty() && r.type == type) {
                found.push_back(&r);
            }
        }
        return found;
    }

    static PeFile* file;
};
PeFile* ExecutableResources::file = nullptr;

// Little-endian: the bytes B0 04 give 0x04B0. at() throws when the data is too short, which fails
// the test instead of reading past the end.
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
// The low half comes first, so BD 04 EF FE gives 0xFEEF04BD. The high half is widened before the
// shift because a 16-bit value would be promoted to a signed int, and its top bit would not fit.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return u16(b, at) | (std::uint32_t{u16(b, at + 2)} << 16);
}
// PNG stores its numbers high byte first: 00 00 01 00 is 256.
std::uint32_t u32be(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b.at(at)} << 24) | (b.at(at + 1) << 16) | (b.at(at + 2) << 8) |
           b.at(at + 3);
}

TEST_F(ExecutableResources, IsA64BitGuiProgram) {
    EXPECT_EQ(file->headers.machine, 0x8664);
    EXPECT_EQ(file->headers.subsystem, 2); // IMAGE_SUBSYSTEM_WINDOWS_GUI
}

TEST_F(ExecutableResources, HoldsOnlyIconsOneGroupOneVersionAndOneManifestInUsEnglish) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> typeAndId;
    for (const PeResource& r : file->resources) {
        EXPECT_TRUE(r.typeName.empty() && r.idName.empty()) << "a resource with a text name";
        EXPECT_EQ(r.language, englishUnitedStates) << "type " << r.type << " id " << r.id;
        typeAndId.emplace_back(r.type, r.id);
    }
    // The whole list is compared in directory order, so an extra, missing or renumbered resource
    // fails as surely as a wrong one.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
        {rtIcon, 1}, {rtIcon, 2},          {rtIcon, 3},    {rtIcon, 4},    {rtIcon, 5},
        {rtIcon, 6}, {rtGroupIcon, 32512}, {rtVersion, 1}, {rtManifest, 1}};
    EXPECT_EQ(typeAndId, expected);
}

TEST_F(ExecutableResources, IconGroupListsSixPngImagesSmallestFirst) {
    const auto groups = ofType(rtGroupIcon);
    ASSERT_EQ(groups.size(), 1u);
    const std::vector<std::uint8_t>& group = groups[0]->data;
    // A 6-byte header and 14 bytes for each image, 90 in all. The exact size is asserted because
    // the entries below are read with unchecked indexing; the last one starts at 76 and ends at
    // 90.
    ASSERT_EQ(group.size(), 6u + 6 * 14);
    EXPECT_EQ(u16(group, 0), 0);
    EXPECT_EQ(u16(group, 2), 1); // icons, not cursors
    ASSERT_EQ(u16(group, 4), 6);

    const auto images = ofType(rtIcon);
    ASSERT_EQ(images.size(), 6u);
    const std::array<std::uint32_t, 6> sizes = {16, 24, 32, 48, 64, 256};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE("image " + std::to_string(i + 1));
        const std::size_t entry = 6 + 14 * i;
        // 256 is recorded as 0 in the one-byte width and height.
        EXPECT_EQ(group[entry], sizes[i] % 256);
        EXPECT_EQ(group[entry + 1], sizes[i] % 256);
        EXPECT_EQ(group[entry + 2], 0);       // colours
        EXPECT_EQ(u16(group, entry + 4), 1);  // planes
        EXPECT_EQ(u16(group, entry + 6), 32); // bits per pixel
        // The entry's last field is the id of the icon resource it describes. images[i] is taken
        // to be the one with id i + 1, which holds while the ids run from 1 in directory order.
        EXPECT_EQ(u16(group, entry + 12), i + 1);

        const std::vector<std::uint8_t>& png = images[i]->data;
        EXPECT_EQ(u32(group, entry + 8), png.size());
        const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // The 8-byte signature and the complete IHDR chunk of 25 bytes (length, type, 13 bytes of
        // data, checksum). The reads at fixed offsets below depend on it: width starts at 8 + 4 +
        // 4 = 16.
        ASSERT_GE(png.size(), 33u);
        EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
        EXPECT_EQ(u32be(png, 16), sizes[i]); // IHDR width
        EXPECT_EQ(u32be(png, 20), sizes[i]); // IHDR height
        EXPECT_EQ(png[24], 8);               // bits per channel
        EXPECT_EQ(png[25], 6);               // RGBA
    }
}

TEST_F(ExecutableResources, VersionBlockCarriesTheProgramsNumbersAndNames) {
    const auto blocks = ofType(rtVersion);
    ASSERT_EQ(blocks.size(), 1u);
    const VersionNode root = parseVersionBlock(blocks[0]->data);
    EXPECT_EQ(root.key, u"VS_VERSION_INFO");

    const std::vector<std::uint8_t>& fixed = root.binary;
    ASSERT_EQ(fixed.size(), 52u);
    EXPECT_EQ(u32(fixed, 0), 0xFEEF04BDu);
    // A version is two 32-bit halves with two 16-bit numbers in each: 0x00010000 is 1.0 and
    // 0x00020000 is 2.0, together 1.0.2.0. This must agree with the "1.0.2" strings further down.
    const std::vector<std::pair<const char*, std::uint32_t>> fields = {
        {"file version high", 0x00010000},
        {"file version low", 0x00020000},
        {"product version high", 0x00010000},
        {"product version low", 0x00020000},
        {"flags mask", 0x3F},
        {"flags", 0},
        {"OS", 0x40004},
        {"type", 1},
        {"subtype", 0},
        {"date high", 0},
        {"date low", 0}};
    // The fields start at offset 8, and eleven of four bytes each end exactly at the asserted 52.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(u32(fixed, 8 + 4 * i), fields[i].second) << fields[i].first;
    }

    ASSERT_EQ(root.children.size(), 2u);
    const VersionNode& strings = root.children[0];
    EXPECT_EQ(strings.key, u"StringFileInfo");
    ASSERT_EQ(strings.children.size(), 1u);
    const VersionNode& table = strings.children[0];
    // The language (0000) and the code page (04b0, UTF-16) in hexadecimal. The Translation value
    // below must hold the same pair as two little-endian words, because readers use it to find
    // this table.
    EXPECT_EQ(table.key, u"000004b0");
    std::vector<std::pair<std::u16string, std::u16string>> values;
    for (const VersionNode& value : table.children) {
        EXPECT_TRUE(value.isText);
        EXPECT_TRUE(value.children.empty());
        values.emplace_back(value.key, value.text);
    }
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"CompanyName", u"Zorvel Vimlo"},
        {u"FileDescription", u"Zorvel Vimlo"},
        {u"FileVersion", u"1.0.2"},
        {u"ProductName", u"Zorvel Vimlo"},
        {u"ProductVersion", u"1.0.2"}};
    EXPECT_EQ(values, expected);

    const VersionNode& variables = root.children[1];
    EXPECT_EQ(variables.key, u"VarFileInfo");
    ASSERT_EQ(variables.children.size(), 1u);
    EXPECT_EQ(variables.children[0].key, u"Translation");
    EXPECT_EQ(variables.children[0].binary, (std::vector<std::uint8_t>{0x00, 0x00, 0xB0, 0x04}));
}

TEST_F(ExecutableResources, ManifestAsksForCommonControlsSixAndNothingElse) {
    const auto manifests = ofType(rtManifest);
    ASSERT_EQ(manifests.size(), 1u);
    const std::string text(manifests[0]->data.begin(), manifests[0]->data.end());
    EXPECT_EQ(text.find("<?xml"), std::string::npos);

    // Compared with the layout whitespace between and inside tags taken out.
    const std::string compact = std::regex_replace(
        std::regex_replace(text, std::regex(R"(>\s+)"), ">"), std::regex(R"(\s+)"), " ");
    // The comparison is exact, so any further element or attribute in the manifest fails here.
    EXPECT_EQ(compact,
              "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">"
              "<dependency><dependentAssembly><assemblyIdentity type=\"win32\" "
              "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" "
              "processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>"
              "</dependentAssembly></dependency></assembly>");
}

} // namespace
} // namespace vimlo

int main(int argc, char** argv) {
    // This takes the gtest options out of argc and argv, so it has to come before the count is
    // checked; otherwise a run with a filter option would be refused.
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: %s [gtest options] EXECUTABLE\n", argv[0]);
        return 2;
    }
    vimlo::exePath = argv[1];
    return RUN_ALL_TESTS();
}
