#include <gtest/gtest.h>

#include <set>

#include "conveniences/download_name.h"

namespace vimlo {
namespace {

TEST(DownloadName, SuggestedNamesBecomeOneSafeFileName) {
    struct Case {
        const char* suggested;
        const char* name;
    };
    const Case cases[] = {
        {"report.pdf", "report.pdf"},
        {"../../etc/passwd", "passwd"},
        {"C:\\Users\\x\\evil.exe", "evil.exe"},
        {"folder/", "download"},
        {"", "download"},
        {"..", "download"},
        {".hidden", "hidden"},
        {"  spaced  .", "spaced"},
        {"a\nb\tc\x7f.txt", "abc.txt"},
        {"\xff\xfe.txt", "download"},
        {"گزارش.pdf", "گزارش.pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(safeDownloadName(c.suggested), c.name) << c.suggested;
    }
}

TEST(DownloadName, LongNamesAreCutOnACharacterAndKeepTheirExtension) {
    const std::string persian = "گ"; // two bytes
    std::string stem;
    for (int i = 0; i < 200; ++i) {
        stem += persian;
    }
    const std::string name = safeDownloadName(stem + ".tar.gz");
    EXPECT_LE(name.size() + std::string(" (999).part").size(), 255u);
    EXPECT_TRUE(name.ends_with("گ.tar.gz")) << name;

    const std::string noExtension = safeDownloadName(std::string(400, 'a'));
    EXPECT_EQ(noExtension, std::string(239, 'a'));
}

TEST(DownloadName, NumberedVariantsGoBeforeTheExtension) {
    EXPECT_EQ(numberedDownloadName("report.pdf", 1), "report (1).pdf");
    EXPECT_EQ(numberedDownloadName("archive.TAR.GZ", 2), "archive (2).TAR.GZ");
    EXPECT_EQ(numberedDownloadName("README", 3), "README (3)");
    EXPECT_EQ(numberedDownloadName("v1.2.zip", 1), "v1.2 (1).zip");
    EXPECT_EQ(numberedDownloadName(".tar.gz", 1), ".tar (1).gz");
}

TEST(DownloadName, TheFirstNameFreeOfFinalAndPartialFilesIsChosen) {
    const std::set<std::string> folder = {"report.pdf", "report (1).pdf.part", "report (2).pdf",
                                          "notes.txt.part"};
    const auto taken = [&](const std::string& name) { return folder.contains(name); };
    EXPECT_EQ(freeDownloadName("report.pdf", taken), "report (3).pdf");
    EXPECT_EQ(freeDownloadName("notes.txt", taken), "notes (1).txt");
    EXPECT_EQ(freeDownloadName("new.bin", taken), "new.bin");
    EXPECT_EQ(partialDownloadName("new.bin"), "new.bin.part");
}

} // namespace
} // namespace vimlo
