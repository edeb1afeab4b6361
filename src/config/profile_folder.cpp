/*
 * Picks the profile folder: profileFolder settles a missing setting first, then keeps a given path
 * as written or joins it under the local data folder, with hasParentStep as one of the tests.
 */
#include "config/profile_folder.h"

namespace vimlo {
namespace {

// Compares whole parts, so "a/../b" has a parent step and "a..b" has none.
bool hasParentStep(PathStyle style, std::string_view path) {
    std::size_t start = 0;
    // An index equal to the size is still valid for substr, so a trailing separator just gives one
    // empty last part.
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && path[end] != '/' &&
               !(style == PathStyle::Windows && path[end] == '\\')) {
            ++end;
        }
        if (path.substr(start, end - start) == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

std::optional<std::string> profileFolder(PathStyle style,
                                         const std::optional<std::string>& dataDirectory,
                                         std::string_view identifier,
                                         const std::optional<std::string>& localDataFolder) {
    if (!dataDirectory) {
        if (!localDataFolder) {
            return std::nullopt;
        }
        return joinPaths(style, {*localDataFolder, std::string(identifier)});
    }
    if (isAbsolutePath(style, *dataDirectory) || hasParentStep(style, *dataDirectory) ||
        !localDataFolder) {
        return *dataDirectory;
    }
    return joinPaths(style, {*localDataFolder, *dataDirectory});
}

} // namespace vimlo
