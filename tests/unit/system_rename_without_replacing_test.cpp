/*
 * Checks that renameWithoutReplacing moves a file only to a free name and otherwise returns the
 * reason as an errno value. Each test writes small files into its own temporary folder, renames
 * one and reads back both names, since a refused rename must leave source and target as they were.
 */
#ifndef _WIN32
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/posix/rename_without_replacing.h"

namespace vimlo {
namespace {

namespace fs = std::filesystem;

class RenameWithoutReplacingTest : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("vimlo-rename-" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so the text is flushed and the file closed before the next
        // statement renames it.
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        // A file that cannot be opened reads as an empty string, so comparing with a non-empty
        // text also proves that the file exists.
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder_;
};

TEST_F(RenameWithoutReplacingTest, MovesTheFileToAFreeName) {
    write("report.pdf.part", "the download");
    EXPECT_EQ(renameWithoutReplacing(path("report.pdf.part"), path("report.pdf")), 0);
    EXPECT_EQ(read("report.pdf"), "the download");
    EXPECT_FALSE(fs::exists(path("report.pdf.part")));
}

TEST_F(RenameWithoutReplacingTest, NeverReplacesAFileOfTheSameName) {
    write("report.pdf.part", "the download");
    write("report.pdf", "the user's own file");
    // The error code is the return value itself, with 0 for success; the test does not look at
    // errno.
    EXPECT_EQ(renameWithoutReplacing(path("report.pdf.part"), path("report.pdf")), EEXIST);
    EXPECT_EQ(read("report.pdf"), "the user's own file");
    EXPECT_EQ(read("report.pdf.part"), "the download");
}

TEST_F(RenameWithoutReplacingTest, SaysWhyAMissingFileCannotMove) {
    EXPECT_EQ(renameWithoutReplacing(path("gone.part"), path("gone")), ENOENT);
    // A failed move must not leave an empty file under the new name.
    EXPECT_FALSE(fs::exists(path("gone")));
}

} // namespace
} // namespace vimlo
#endif
