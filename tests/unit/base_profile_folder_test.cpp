#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/profile_folder.h"

namespace vimlo {
namespace {

TEST(ProfileFolder, FollowsTheConfigurationsRuleOnBothSystems) {
    constexpr const char* identifier = "com.zorvel.vimlo";
    const std::optional<std::string> posixData = "/home/ada/.local/share";
    const std::optional<std::string> windowsData = "C:\\Users\\ada\\AppData\\Local";
    struct Case {
        PathStyle style;
        std::optional<std::string> dataDirectory;
        std::optional<std::string> localData;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        // None given: the identifier under the local data folder, or none without one.
        {PathStyle::Posix, std::nullopt, posixData, "/home/ada/.local/share/com.zorvel.vimlo"},
        {PathStyle::Windows, std::nullopt, windowsData,
         "C:\\Users\\ada\\AppData\\Local\\com.zorvel.vimlo"},
        {PathStyle::Posix, std::nullopt, std::nullopt, std::nullopt},
        {PathStyle::Windows, std::nullopt, std::nullopt, std::nullopt},
        // Absolute: unchanged.
        {PathStyle::Posix, "/srv/profiles/main", posixData, "/srv/profiles/main"},
        {PathStyle::Windows, "D:\\profiles\\main", windowsData, "D:\\profiles\\main"},
        {PathStyle::Windows, "\\\\server\\share\\main", windowsData, "\\\\server\\share\\main"},
        // Relative: under the local data folder.
        {PathStyle::Posix, "profiles/main", posixData, "/home/ada/.local/share/profiles/main"},
        {PathStyle::Windows, "profiles\\main", windowsData,
         "C:\\Users\\ada\\AppData\\Local\\profiles\\main"},
        {PathStyle::Posix, "...", posixData, "/home/ada/.local/share/..."},
        {PathStyle::Posix, "..profile", posixData, "/home/ada/.local/share/..profile"},
        // Relative with a ".." part: unchanged, so it cannot be read as a folder below.
        {PathStyle::Posix, "../profiles", posixData, "../profiles"},
        {PathStyle::Posix, "profiles/../../main", posixData, "profiles/../../main"},
        {PathStyle::Posix, "profiles/..", posixData, "profiles/.."},
        {PathStyle::Windows, "..\\profiles", windowsData, "..\\profiles"},
        {PathStyle::Windows, "profiles/../main", windowsData, "profiles/../main"},
        // A backslash is no separator on POSIX: "..\\x" is one name there.
        {PathStyle::Posix, "..\\profiles", posixData, "/home/ada/.local/share/..\\profiles"},
        // No local data folder: a relative path stays as given.
        {PathStyle::Posix, "profiles/main", std::nullopt, "profiles/main"},
        {PathStyle::Windows, "profiles\\main", std::nullopt, "profiles\\main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataDirectory.value_or("(none)") + " " +
                     (c.style == PathStyle::Windows ? "windows" : "posix"));
        EXPECT_EQ(profileFolder(c.style, c.dataDirectory, identifier, c.localData), c.folder);
    }
}

} // namespace
} // namespace vimlo
