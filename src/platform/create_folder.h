#pragma once

#include <string>

#include "base/result.h"

namespace vimlo {

// Makes the folder at `utf8Path` with every missing parent; folders that exist stay as they
// are. On POSIX systems the folders it makes are open to the user alone (mode 0700); on
// Windows they take the access rules of the folder they are made in, which under the user's
// own data folders is the user alone. Fails with the system's error.
Result<void> createFolder(const std::string& utf8Path);

} // namespace vimlo
