#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/user_folders.h"
#include "text/path_rules.h"

namespace vimlo {

using UserFolderLookup = std::function<std::optional<std::string>(UserFolder)>;

// The folder a page names as a base directory ("appData", "home", "download", ...): the
// user's folders as the system names them, and the program's own folders named by its
// identifier inside them. Nullopt when this system has no such folder; throws
// CallError for a name that is no base directory.
std::optional<std::string> baseDirectory(std::string_view name, std::string_view identifier,
                                         PathStyle style, const UserFolderLookup& folders);

} // namespace vimlo
