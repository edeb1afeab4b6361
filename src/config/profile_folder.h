#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/path_rules.h"

namespace vimlo {

// The folder where a window's web view keeps its profile (the engine's data folder), from the
// window's `dataDirectory` setting:
// - none: the per-user local data folder joined with the application identifier;
// - an absolute path: taken unchanged;
// - a relative path without a ".." part: under the per-user local data folder;
// - a relative path with a ".." part: left unchanged, as the configuration's rule says.
// None when the folder would be under the local data folder and the system names none; a
// relative path is then left unchanged.
std::optional<std::string> profileFolder(PathStyle style,
                                         const std::optional<std::string>& dataDirectory,
                                         std::string_view identifier,
                                         const std::optional<std::string>& localDataFolder);

} // namespace vimlo
