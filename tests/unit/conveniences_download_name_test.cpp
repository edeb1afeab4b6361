/*
 * Covers the way from a suggested name to one that can be used in a folder. safeDownloadName
 * reduces the suggestion to a single short file name, and freeDownloadName tries a name and then
 * its numbered variants until the caller's predicate says one is not taken. That predicate is its
 * only view of the folder, so a set of strings can stand for the disk here.
 */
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
    // Only the text after the last slash of either kind counts, and spaces and dots at its ends
    // are dropped; if nothing is left, as with "..", the name is "download". Direction marks go
    // because they could make "fdp.exe" display as if it ended in pdf.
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
        {"invoice\u202Efdp.exe", "invoicefdp.exe"},
        {"\u200Bsetup\u2066.sh\u2069", "setup.sh"},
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
    // The suffix measured below is 17 bytes long, so the name itself may take at most 238 of the
    // 255.
    const std::string name = safeDownloadName(stem + ".tar.gz");
    // Every name the engine makes of it fits as well.
    EXPECT_LE(name.size() + std::string(" (999).wkdownload").size(), 255u);
    // Each letter is two bytes, so a whole letter before the extension proves that the cut did not
    // split one.
    EXPECT_TRUE(name.ends_with("گ.tar.gz")) << name;

    const std::string noExtension = safeDownloadName(std::string(400, 'a'));
    EXPECT_EQ(noExtension, std::string(231, 'a'));
    // A cut that ends on spaces or dots leaves none at the end.
    EXPECT_EQ(safeDownloadName("a" + std::string(300, ' ') + "b"), "a");
    // A cut at 231 bytes leaves 230 letters and one dot, and the dot is then trimmed. The 300
    // letters after the last dot are not kept as an extension.
    EXPECT_EQ(safeDownloadName(std::string(230, 'a') + ".." + std::string(300, 'b')),
              std::string(230, 'a'));
}

TEST(DownloadName, NumberedVariantsGoBeforeTheExtension) {
    EXPECT_EQ(numberedDownloadName("report.pdf", 1), "report (1).pdf");
    EXPECT_EQ(numberedDownloadName("archive.TAR.GZ", 2), "archive (2).TAR.GZ");
    EXPECT_EQ(numberedDownloadName("README", 3), "README (3)");
    EXPECT_EQ(numberedDownloadName("v1.2.zip", 1), "v1.2 (1).zip");
    // ".tar.gz" counts as one extension only with a stem before it; here the split falls at the
    // last dot.
    EXPECT_EQ(numberedDownloadName(".tar.gz", 1), ".tar (1).gz");
}

TEST(DownloadName, TheFirstFreeNameIsChosen) {
    // The gap at 2 shows that numbers are tried upwards and the first free one wins, not the one
    // after the highest.
    const std::set<std::string> folder = {"report.pdf", "report (1).pdf", "report (3).pdf"};
    const auto taken = [&](const std::string& name) { return folder.contains(name); };
    EXPECT_EQ(freeDownloadName("report.pdf", taken), "report (2).pdf");
    EXPECT_EQ(freeDownloadName("new.bin", taken), "new.bin");
}

// The engine's working folder may hold what another download left; a name is given to the
// engine only when none of the names it would write or move is there.
TEST(DownloadName, TheEngineGetsANameNoneOfWhoseWorkingNamesIsHeld) {
    struct Case {
        std::set<std::string> folder;
        const char* free;
    };
    // In the fifth row each of the three files blocks another candidate, so the fourth, number 3,
    // is chosen. In the last row neither file is a working name of slow.bin, so nothing is
    // blocked.
    const Case cases[] = {
        {{}, "slow.bin"},
        {{"slow.bin"}, "slow (1).bin"},
        {{"slow.bin.wkdownload"}, "slow (1).bin"},
        {{"slow.bin~"}, "slow (1).bin"},
        {{"slow.bin~", "slow (1).bin.wkdownload", "slow (2).bin"}, "slow (3).bin"},
        {{"slow.bin.part", "slow.bin.wkdownload~"}, "slow.bin"},
    };
    for (const Case& c : cases) {
        const auto taken = [&](const std::string& name) {
            for (const std::string& written : engineDownloadNames(name)) {
                if (c.folder.contains(written)) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_EQ(freeDownloadName("slow.bin", taken), c.free);
    }
}

} // namespace
} // namespace vimlo
