#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/app_config.h"

namespace vimlo {

// The variable through which the runtime's loader finds a runtime shipped with the program.
inline constexpr const char* browserFolderVariable = "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";

// `path` resolved against `folder` by Windows' rules: a full path (drive and root, or a
// server share) or a drive-relative one replaces the folder; a rooted one keeps only the
// folder's drive; anything else is appended with one backslash.
std::string joinWindowsPath(std::string_view folder, std::string_view path);

// The browser folder to announce: the fixed runtime's path resolved against the program's
// folder. None in any other install mode, or when the program's folder is unknown.
std::optional<std::string> fixedRuntimeFolder(const RuntimeInstallMode& mode,
                                              const std::optional<std::string>& programFolder);

// The fatal message when the variable cannot be set.
std::string environmentFailureMessage(std::string_view name, std::string_view value,
                                      std::string_view systemError);

} // namespace vimlo
