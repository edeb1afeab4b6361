/*
 * Resolves the path of a runtime shipped with the program by text alone, without asking the file
 * system, and words the message for a failed environment variable.
 */
#include "webview/webview2/runtime_folder.h"

namespace vimlo {
namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool hasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

} // namespace

std::string joinWindowsPath(std::string_view folder, std::string_view path) {
    const bool serverShare = path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
    // The drive test asks for no root, so "D:rt" is returned unchanged just as "D:\rt" is.
    if (serverShare || hasDrive(path)) {
        return std::string(path);
    }
    if (!path.empty() && isSeparator(path[0])) {
        // "\rt" against "C:\app" gives "C:\rt"; a folder without a drive adds nothing, which
        // leaves "\rt".
        return std::string(hasDrive(folder) ? folder.substr(0, 2) : std::string_view()) +
               std::string(path);
    }
    std::string joined(folder);
    // "C:\app" and "rt" give "C:\app\rt"; an empty path leaves the folder without a trailing
    // backslash.
    if (!joined.empty() && !isSeparator(joined.back()) && !path.empty()) {
        joined.push_back('\\');
    }
    return joined + std::string(path);
}

std::optional<std::string> fixedRuntimeFolder(const RuntimeInstallMode& mode,
                                              const std::optional<std::string>& programFolder) {
    const auto* fixed = std::get_if<FixedRuntime>(&mode);
    if (fixed == nullptr || !programFolder) {
        return std::nullopt;
    }
    return joinWindowsPath(*programFolder, fixed->path);
}

std::string environmentFailureMessage(std::string_view name, std::string_view value,
                                      std::string_view systemError) {
    return "failed to set environment variable `\"" + std::string(name) + "\"` to `\"" +
           std::string(value) + "\"`: " + std::string(systemError);
}

} // namespace vimlo
