#pragma once

#include <string>

#include "base/result.h"

namespace vimlo {

// Makes the folder at `path` (mode 0700) if it is missing, and checks that it is a real
// folder of the user's own, open to the user alone: never a symbolic link followed, never a
// file, never another user's. A folder of the user's with a wider mode is narrowed to 0700.
// Fails, saying what is wrong, when the folder cannot be trusted with the user's files.
Result<void> makePrivateFolder(const std::string& path);

} // namespace vimlo
