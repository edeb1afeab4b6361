#pragma once

#include <string>

namespace vimlo {

// Moves the file at `from` to `to` within one file system, never replacing a file that is at
// `to` or appears there meanwhile: EEXIST then, with both files left as they were. 0 when the
// file moved, else the error number.
int renameWithoutReplacing(const std::string& from, const std::string& to);

} // namespace vimlo
