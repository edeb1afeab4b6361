// Where the program tells the runtime's loader to look for a runtime shipped with it.
#include <gtest/gtest.h>

#include "webview/webview2/runtime_folder.h"

namespace vimlo {
namespace {

TEST(RuntimeFolder, JoinsByWindowsRules) {
    struct Case {
        const char* folder;
        const char* path;
        const char* joined;
    };
    // A relative path is appended with exactly one separator, and ".." is kept unresolved. A path
    // with its own drive or server replaces the folder. One that starts with a single backslash
    // keeps only the folder's drive, so C:\Vimlo and \runtime give C:\runtime; a server folder has
    // no drive letter, and the path stays as it is. An empty path gives the folder without an
    // added separator.
    const Case cases[] = {
        {R"(C:\Program Files\Vimlo)", R"(runtime\fixed)",
         R"(C:\Program Files\Vimlo\runtime\fixed)"},
        {R"(C:\Program Files\Vimlo\)", "runtime", R"(C:\Program Files\Vimlo\runtime)"},
        {R"(C:\Vimlo)", R"(..\runtime)", R"(C:\Vimlo\..\runtime)"},
        {R"(C:\Vimlo)", R"(D:\runtime)", R"(D:\runtime)"},
        {R"(C:\Vimlo)", "d:/runtime", "d:/runtime"},
        {R"(C:\Vimlo)", R"(\\server\share\runtime)", R"(\\server\share\runtime)"},
        {R"(C:\Vimlo)", R"(\runtime)", R"(C:\runtime)"},
        {R"(\\server\share\Vimlo)", R"(\runtime)", R"(\runtime)"},
        {R"(C:\Vimlo)", "", R"(C:\Vimlo)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joinWindowsPath(c.folder, c.path), c.joined) << c.folder << " + " << c.path;
    }
}

TEST(RuntimeFolder, OnlyTheFixedRuntimeWithAKnownProgramFolderNamesOne) {
    const std::optional<std::string> folder = R"(Z:\apps\vimlo)";
    EXPECT_EQ(fixedRuntimeFolder(FixedRuntime{"runtime"}, folder), R"(Z:\apps\vimlo\runtime)");
    // With the program's folder unknown there is nothing to join the relative path to, so no
    // folder is named.
    EXPECT_EQ(fixedRuntimeFolder(FixedRuntime{"runtime"}, std::nullopt), std::nullopt);
    // The other kinds name no folder even though the program's folder is known, whichever way
    // their flag is set.
    for (const auto kind :
         {RuntimeInstaller::Kind::DownloadBootstrapper, RuntimeInstaller::Kind::EmbedBootstrapper,
          RuntimeInstaller::Kind::OfflineInstaller}) {
        EXPECT_EQ(fixedRuntimeFolder(RuntimeInstaller{kind, true}, folder), std::nullopt);
        EXPECT_EQ(fixedRuntimeFolder(RuntimeInstaller{kind, false}, folder), std::nullopt);
    }
}

TEST(RuntimeFolder, FailureMessageQuotesNameAndValueInBackquotes) {
    // Quotes inside the value are not escaped, hence the two in a row after b.
    EXPECT_EQ(environmentFailureMessage("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", R"(C:\a "b")",
                                        "Access is denied. (error 5)"),
              R"(failed to set environment variable `"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER"` to )"
              R"(`"C:\a "b""`: Access is denied. (error 5))");
}

} // namespace
} // namespace vimlo
