/*
 * Checks that readRegularFile returns a regular file's bytes within a limit and gives a distinct
 * status for each kind of refusal. The fixture writes one six-byte file into a fresh folder for
 * each test. The POSIX test adds links, a FIFO and a device, and expects the verdict to follow
 * what is opened, not the name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "platform/regular_file.h"

namespace vimlo {
namespace {

namespace fs = std::filesystem;

class RegularFileTest : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("vimlo-regular-file-" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The length is given explicitly because the data contains a zero byte, which would
        // otherwise end the string after four bytes.
        std::ofstream(folder_ / "image.png", std::ios::binary) << std::string("\x89PNG\0\1", 6);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

TEST_F(RegularFileTest, ReadsARegularFileWholeUpToTheLimit) {
    // The limit is inclusive: six bytes pass with a limit of 6 and are TooLarge with 5.
    const FileRead read = readRegularFile(path("image.png"), 6);
    EXPECT_EQ(read.status, FileRead::Status::Read);
    EXPECT_EQ(read.bytes, std::string("\x89PNG\0\1", 6));

    EXPECT_EQ(readRegularFile(path("image.png"), 5).status, FileRead::Status::TooLarge);
    EXPECT_EQ(readRegularFile(path("missing.png"), 6).status, FileRead::Status::Unreadable);
    EXPECT_EQ(readRegularFile(folder_.string(), 6).status, FileRead::Status::NotRegular);
}

#ifndef _WIN32
// A name that passed a check may be swapped for a link before it is opened: what counts is
// what the opened file is, and opening must not wait on a FIFO that has no writer.
TEST_F(RegularFileTest, LinksAreJudgedByWhatTheyOpen) {
    // The FIFO never gets a writer, so an open that waits for one would hang the test here.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // /dev/zero never ends, so it has to be refused for its type: NotRegular is expected, not
    // TooLarge.
    fs::create_symlink("/dev/zero", path("to-device.png"));
    fs::create_symlink(path("fifo"), path("to-fifo.png"));
    fs::create_directory_symlink(folder_, path("to-folder.png"));
    fs::create_symlink(path("image.png"), path("to-image.png"));

    struct Case {
        std::string name;
        FileRead::Status status;
    };
    const std::vector<Case> cases = {
        {"to-device.png", FileRead::Status::NotRegular},
        {"to-fifo.png", FileRead::Status::NotRegular},
        {"fifo", FileRead::Status::NotRegular},
        {"to-folder.png", FileRead::Status::NotRegular},
        {"to-image.png", FileRead::Status::Read},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // A limit of 1 MiB is far above the six bytes of the image, so size plays no part in its
        // result.
        EXPECT_EQ(readRegularFile(path(item.name), 1 << 20).status, item.status);
    }
}
#endif

} // namespace
} // namespace vimlo
