/*
 * Checks that createFolder makes a whole chain of missing folders, succeeds when the folder is
 * already there and reports an error when a file blocks the path. Each test works in its own
 * directory under the system's temporary folder, and permissions are compared only where POSIX
 * modes exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/create_folder.h"

namespace vimlo {
namespace {

namespace fs = std::filesystem;

class CreateFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("vimlo-create-folder-" +
                 std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, so the folders a test expects to
        // be missing really are.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_F(CreateFolderTest, MakesEveryMissingParentOpenToTheUserAlone) {
    const fs::path folder = root_ / "profiles" / "main" / "engine";
    ASSERT_TRUE(createFolder(folder.string()).ok());
    EXPECT_TRUE(fs::is_directory(folder));
#ifndef _WIN32
    // Each level is checked, not just the last, since a parent with default permissions would be
    // open to others.
    for (const fs::path& made : {root_ / "profiles", root_ / "profiles" / "main", folder}) {
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    }
#endif
    // A second time finds it there.
    EXPECT_TRUE(createFolder(folder.string()).ok());
}

TEST_F(CreateFolderTest, LeavesAnExistingFolderAsItIs) {
#ifndef _WIN32
    // Mode 0750 differs from the 0700 given to new folders, so any change to the existing parent
    // would show.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ASSERT_TRUE(createFolder((root_ / "profile").string()).ok());
    EXPECT_EQ(fs::status(root_).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
#else
    ASSERT_TRUE(createFolder((root_ / "profile").string()).ok());
#endif
    EXPECT_TRUE(fs::is_directory(root_ / "profile"));
}

TEST_F(CreateFolderTest, FailsWithTheSystemsErrorWhenAFileIsInTheWay) {
    // The temporary stream closes at the end of the statement, so the file is on disk before
    // createFolder runs into it.
    std::ofstream(root_ / "taken") << "a file";
    const Result<void> made = createFolder((root_ / "taken" / "profile").string());
    ASSERT_FALSE(made.ok());
    EXPECT_FALSE(made.error().empty());
    EXPECT_FALSE(fs::exists(root_ / "taken" / "profile"));
}

} // namespace
} // namespace vimlo
