/*
 * Checks path handling from the pure text rules up to the path service. The rules take the style
 * as an argument, so Posix and Windows results are both tested on whichever system runs the tests.
 * Base directories are tested with made-up folder lookups in the same way. The service tests alone
 * depend on the real system, and they build their expectations from userFolder and the current
 * directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/user_folders.h"
#include "services/base_directories.h"
#include "services_fixture.h"
#include "text/path_rules.h"

namespace vimlo {
namespace {

constexpr PathStyle posix = PathStyle::Posix;
constexpr PathStyle windows = PathStyle::Windows;

struct TextCase {
    PathStyle style;
    const char* input;
    const char* expected;
};

// Dots are folded as text, without a look at the disk. A closing separator is kept, so "a/../"
// gives "./" while "a/.." gives ".".
TEST(PathRules, NormalizeFoldsDotsAndSeparatorsByEachStylesRules) {
    // Leading ".." parts stay in a relative path but vanish at a root, so "../../a" is unchanged
    // and "/../.." is "/". On Windows the server and share together form the root: ".." removes x
    // but could not remove share. "C:" has a drive but no root, hence "C:.", the current folder of
    // that drive.
    const TextCase cases[] = {
        {posix, "", "."},
        {posix, "/foo/bar//baz/asdf/quux/..", "/foo/bar/baz/asdf"},
        {posix, "./a/./b/", "a/b/"},
        {posix, "a/..", "."},
        {posix, "a/../", "./"},
        {posix, "../../a", "../../a"},
        {posix, "/../..", "/"},
        {posix, "//a///b", "/a/b"},
        {posix, "a\\b", "a\\b"}, // a backslash is an ordinary character
        {windows, "C:\\temp\\\\foo\\bar\\..\\", "C:\\temp\\foo\\"},
        {windows, "C:/a/./b", "C:\\a\\b"},
        {windows, "C:", "C:."},
        {windows, "C:..\\a", "C:..\\a"},
        {windows, "c:\\..\\..", "c:\\"},
        {windows, "\\\\server\\share\\x\\..\\y", "\\\\server\\share\\y"},
        {windows, "//server/share", "\\\\server\\share\\"},
        {windows, "/a/b", "\\a\\b"},
        {windows, "a/b\\c", "a\\b\\c"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(normalizePath(c.style, c.input), c.expected) << c.input;
    }
}

// Parts are put together first and normalised afterwards, so a ".." can cancel an earlier part:
// "a" and "../../b" make "a/../../b", which folds to "../b".
TEST(PathRules, JoinSkipsEmptyPartsAndNormalises) {
    struct Case {
        PathStyle style;
        std::vector<std::string> parts;
        const char* expected;
    };
    // A later part with a leading slash does not start afresh: "a" and "/b" give "a/b". This is
    // where joining differs from resolving.
    const Case cases[] = {
        {posix, {}, "."},
        {posix, {"", ""}, "."},
        {posix, {"/foo", "bar", "baz/asdf", "quux", ".."}, "/foo/bar/baz/asdf"},
        {posix, {"a", "/b"}, "a/b"},
        {posix, {"a", "../../b"}, "../b"},
        {windows, {"C:\\a", "b", "..\\c"}, "C:\\a\\c"},
        {windows, {"//server", "share", "file"}, "\\\\server\\share\\file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joinPaths(c.style, c.parts), c.expected) << c.parts.size();
    }
}

TEST(PathRules, ResolveTakesPartsFromTheRightUntilAbsolute) {
    struct Case {
        PathStyle style;
        std::vector<std::string> parts;
        // The current directory is handed in, so the results do not depend on where the tests run.
        const char* cwd;
        const char* expected;
    };
    // In the first Windows row "c:../a" fixes the drive as c but is not absolute, "d:/games" is
    // passed over as it is on another drive, and "c:/blah\blah" completes the path:
    // c:\blah\blah\..\a folds to c:\blah\a. "\foo" has a root but no drive and borrows D: from the
    // current directory. "E:rel" cannot use a current directory on D:, so it starts at the root of
    // E:. A closing separator is dropped, unlike in normalizePath.
    const Case cases[] = {
        {posix, {}, "/home/user", "/home/user"},
        {posix, {"/foo/bar", "./baz"}, "/cwd", "/foo/bar/baz"},
        {posix, {"/foo/bar", "/tmp/file/"}, "/cwd", "/tmp/file"},
        {posix, {"www", "static", "../img"}, "/home/me", "/home/me/www/img"},
        {posix, {"a", "", "b"}, "/", "/a/b"},
        {posix, {"../../../.."}, "/x/y", "/"},
        {windows, {"c:/blah\\blah", "d:/games", "c:../a"}, "C:\\cwd", "c:\\blah\\a"},
        {windows, {"\\foo"}, "D:\\work", "D:\\foo"},
        {windows, {"x"}, "D:\\work", "D:\\work\\x"},
        {windows, {"E:rel"}, "D:\\work", "E:\\rel"},
        {windows, {"\\\\server\\share\\a", "..\\b"}, "C:\\", "\\\\server\\share\\b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolvePaths(c.style, c.parts, c.cwd), c.expected) << c.cwd;
    }
}

TEST(PathRules, PartsOfAPath) {
    struct Case {
        PathStyle style;
        const char* path;
        const char* dirname;
        const char* basename;
        const char* extname;
    };
    // A closing separator does not count as an empty last part, so "/a/b/" has the name "b". A dot
    // at the start of a name begins no extension, which leaves ".profile" without one, while
    // "index." has the extension ".". The folder part is cut from the text as it stands: "C:/dir/"
    // gives "C:/" with its forward slash. For a bare root the folder is the root itself and the
    // name is empty.
    const Case cases[] = {
        {posix, "", ".", "", ""},
        {posix, "/", "/", "", ""},
        {posix, "/foo/bar/baz/asdf/quux.html", "/foo/bar/baz/asdf", "quux.html", ".html"},
        {posix, "/a/b/", "/a", "b", ""},
        {posix, "file", ".", "file", ""},
        {posix, "index.coffee.md", ".", "index.coffee.md", ".md"},
        {posix, "index.", ".", "index.", "."},
        {posix, ".profile", ".", ".profile", ""},
        {posix, "..", ".", "..", ""},
        {posix, "a/.b.c", "a", ".b.c", ".c"},
        {windows, "C:\\", "C:\\", "", ""},
        {windows, "C:\\foo\\bar.txt", "C:\\foo", "bar.txt", ".txt"},
        {windows, "C:foo", "C:", "foo", ""},
        {windows, "C:/dir/", "C:/", "dir", ""},
        {windows, "\\\\server\\share\\x.y", "\\\\server\\share\\", "x.y", ".y"},
        {windows, "\\\\server\\share", "\\\\server\\share", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pathDirname(c.style, c.path), c.dirname) << c.path;
        EXPECT_EQ(pathBasename(c.style, c.path), c.basename) << c.path;
        EXPECT_EQ(pathExtname(c.style, c.path), c.extname) << c.path;
    }
}

TEST(PathRules, BasenameCutsASuffixOnlyWhenSomethingIsLeft) {
    EXPECT_EQ(pathBasename(posix, "/a/file.html", ".html"), "file");
    // The suffix is plain text and need not be an extension: "file.html" without "ml" is
    // "file.ht".
    EXPECT_EQ(pathBasename(posix, "/a/file.html", "ml"), "file.ht");
    // Cutting here would leave nothing, so the name stays whole.
    EXPECT_EQ(pathBasename(posix, "/a/.html", ".html"), ".html");
    EXPECT_EQ(pathBasename(posix, "/a/file.html", ".txt"), "file.html");
    // Case matters when the suffix is compared, even in the Windows style.
    EXPECT_EQ(pathBasename(windows, "C:\\a\\FILE.HTML", ".html"), "FILE.HTML");
}

TEST(PathRules, AbsolutePathsOfEachStyle) {
    // The bool holds the expected answer, so the text after each input is left empty. "C:" and
    // "C:a" depend on the drive's current folder and are not absolute; "\a" counts as absolute
    // although it names no drive.
    const std::pair<TextCase, bool> cases[] = {
        {{posix, "/a", ""}, true},      {{posix, "a/b", ""}, false},
        {{posix, "", ""}, false},       {{posix, "C:\\a", ""}, false},
        {{windows, "C:\\a", ""}, true}, {{windows, "C:/a", ""}, true},
        {{windows, "C:", ""}, false},   {{windows, "C:a", ""}, false},
        {{windows, "\\a", ""}, true},   {{windows, "//server/share", ""}, true},
        {{windows, "a\\b", ""}, false},
    };
    for (const auto& [c, absolute] : cases) {
        EXPECT_EQ(isAbsolutePath(c.style, c.input), absolute) << c.input;
    }
    EXPECT_EQ(pathSeparator(posix), '/');
    EXPECT_EQ(pathDelimiter(windows), ';');
}

TEST(BaseDirectories, AppFoldersSitInTheSystemsFoldersUnderTheIdentifier) {
    // The runtime folder is left out so that one known name has no folder behind it.
    const std::map<UserFolder, std::string> folders = {
        {UserFolder::Home, "/home/u"},
        {UserFolder::Config, "/home/u/.config"},
        {UserFolder::Data, "/home/u/.local/share"},
        {UserFolder::LocalData, "/home/u/.local/share"},
        {UserFolder::Cache, "/home/u/.cache"},
        {UserFolder::Downloads, "/home/u/Downloads"},
    };
    // Keeps a reference to folders, so the map has to outlive the lookup. A folder that is not in
    // the map gives an empty optional, which baseDirectory passes on.
    const UserFolderLookup lookup = [&](UserFolder folder) -> std::optional<std::string> {
        const auto found = folders.find(folder);
        return found == folders.end() ? std::nullopt : std::optional(found->second);
    };
    // Names with the app prefix get the identifier appended and the others are the user's folder
    // itself. appLog goes one level further: the local data folder, the identifier, then logs.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"appConfig", "/home/u/.config/com.zorvel.vimlo"},
        {"appData", "/home/u/.local/share/com.zorvel.vimlo"},
        {"appLocalData", "/home/u/.local/share/com.zorvel.vimlo"},
        {"appCache", "/home/u/.cache/com.zorvel.vimlo"},
        {"appLog", "/home/u/.local/share/com.zorvel.vimlo/logs"},
        {"home", "/home/u"},
        {"download", "/home/u/Downloads"},
        {"runtime", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(baseDirectory(name, "com.zorvel.vimlo", posix, lookup), expected) << name;
    }
    // Names are matched with their case, so "appdata" is unknown. An unknown name throws, in
    // contrast to "runtime", which is known and merely has no folder here.
    EXPECT_THROW(baseDirectory("appdata", "com.zorvel.vimlo", posix, lookup), CallError);
    EXPECT_THROW(baseDirectory("", "com.zorvel.vimlo", posix, lookup), CallError);
}

TEST(BaseDirectories, WindowsLogsStayInTheLocalFolder) {
    const UserFolderLookup lookup = [](UserFolder folder) -> std::optional<std::string> {
        // Only the local folder gets its own path, so an answer built from the wrong folder shows
        // up as Roaming.
        if (folder == UserFolder::LocalData) {
            return "C:\\Users\\u\\AppData\\Local";
        }
        return "C:\\Users\\u\\AppData\\Roaming";
    };
    EXPECT_EQ(baseDirectory("appLog", "com.zorvel.vimlo", windows, lookup),
              "C:\\Users\\u\\AppData\\Local\\com.zorvel.vimlo\\logs");
    EXPECT_EQ(baseDirectory("appConfig", "com.zorvel.vimlo", windows, lookup),
              "C:\\Users\\u\\AppData\\Roaming\\com.zorvel.vimlo");
}

// The service follows the rules of the system the tests run on (also Windows, under Wine).
#ifdef _WIN32
constexpr char separator = '\\';
// In the raw string both backslashes reach the script, where JavaScript reads them as one escaped
// backslash.
constexpr const char* pageScriptValues = R"(sep: "\\", delimiter: ";")";
#else
constexpr char separator = '/';
constexpr const char* pageScriptValues = R"(sep: "/", delimiter: ":")";
#endif

TEST(PathService, AnswersWithThisSystemsFoldersAndRules) {
    ServicesFixture services;
    // value() throws when the system reports no such folder, which ends the test at this point.
    const std::string data = userFolder(UserFolder::Data).value();
    EXPECT_EQ(services.ok("path|resolve_directory", {{"directory", "appData"}}),
              data + separator + "com.zorvel.vimlo");
    // The extra path is normalised below the folder, so "sub/../settings.json" comes out as
    // "settings.json".
    EXPECT_EQ(services.ok("path|resolve_directory",
                          {{"directory", "appConfig"}, {"path", "sub/../settings.json"}}),
              userFolder(UserFolder::Config).value() + separator + "com.zorvel.vimlo" + separator +
                  "settings.json");
    EXPECT_EQ(services.ok("path|resolve_directory", {{"directory", "home"}}),
              userFolder(UserFolder::Home).value());
    EXPECT_EQ(services.ok("path|join", {{"paths", {"a", "b", "../c"}}}),
              std::string("a") + separator + "c");
    EXPECT_EQ(services.ok("path|basename", {{"path", "/x/y.txt"}, {"ext", ".txt"}}), "y");
    EXPECT_EQ(services.ok("path|is_absolute", {{"path", "/x"}}), true);
    // A relative path given to the service is completed with the current directory of the process.
    EXPECT_EQ(services.ok("path|resolve", {{"paths", {"s"}}}),
              (std::filesystem::current_path() / "s").string());
}

TEST(PathService, PageScriptCarriesTheSeparatorAndDelimiter) {
    ServicesFixture services;
    const std::string script = services.registry.find("path")->pageScript();
    EXPECT_NE(script.find(pageScriptValues), std::string::npos) << script;
    // A leftover marker would mean that a placeholder in the script was not filled in.
    EXPECT_EQ(script.find("__TEMPLATE_"), std::string::npos);
}

} // namespace
} // namespace vimlo
