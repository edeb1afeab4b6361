/*
 * Checks which things already at a path makePrivateFolder accepts and which it refuses. Each case
 * plants something at a path of its own, calls the function and compares the outcome: on success a
 * real folder with mode 0700, on refusal a message naming the path. Afterwards the targets of the
 * planted links are examined, to show that nothing was made or changed through them.
 */
#ifndef _WIN32
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/posix/private_folder.h"

namespace vimlo {
namespace {

namespace fs = std::filesystem;

fs::perms modeOf(const fs::path& path) {
    // symlink_status describes a link itself rather than its target, and the mask drops the set-id
    // and sticky bits.
    return fs::symlink_status(path).permissions() & fs::perms::all;
}

TEST(PrivateFolder, OnlyARealFolderOfTheUsersOwnIsTrustedAndNoLinkIsFollowed) {
    const fs::path root = fs::temp_directory_path() / "vimlo-private-folder";
    fs::remove_all(root);
    fs::create_directories(root / "elsewhere");
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
        bool trusted;
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, true},
        {"the user's, open to others",
         [](const fs::path& folder) {
             fs::create_directory(folder);
             // Mode 0747 at the start, so the 0700 expected below proves that an existing folder
             // is tightened.
             fs::permissions(folder,
                             fs::perms::owner_all | fs::perms::group_read | fs::perms::others_all);
         },
         true},
        {"a link to a folder",
         [&](const fs::path& folder) { fs::create_directory_symlink(root / "elsewhere", folder); },
         false},
        {"a dangling link",
         [&](const fs::path& folder) { fs::create_directory_symlink(root / "nowhere", folder); },
         false},
        {"a file", [](const fs::path& folder) { std::ofstream(folder) << "x"; }, false},
        {"another user's",
         [](const fs::path& folder) {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::owner_all);
             // Only root can give a folder away. For other users it stays their own and must be
             // accepted, which is why the expected result is geteuid() != 0.
             if (geteuid() == 0) {
                 ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
             }
         },
         geteuid() != 0},
    };
    int number = 0;
    for (const Case& c : cases) {
        // A separate name for each case, so nothing planted earlier is in the way.
        const fs::path folder = root / ("work-" + std::to_string(number++));
        c.plant(folder);
        const Result<void> made = makePrivateFolder(folder.string());
        EXPECT_EQ(made.ok(), c.trusted) << c.what;
        if (c.trusted) {
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder))) << c.what;
            EXPECT_EQ(modeOf(folder), fs::perms::owner_all) << c.what;
        } else {
            EXPECT_NE(made.failure().message.find(folder.string()), std::string::npos) << c.what;
        }
    }
    // What a planted link pointed at was left alone.
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
    // One create_directories call made both, so they began with equal modes; a permission change
    // made through the link would normally set them apart.
    EXPECT_EQ(modeOf(root / "elsewhere"), modeOf(root));
    // Creating a folder through the dangling link would have made this one.
    EXPECT_FALSE(fs::exists(root / "nowhere"));
    fs::remove_all(root);
}

} // namespace
} // namespace vimlo
#endif
