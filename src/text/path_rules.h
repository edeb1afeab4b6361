#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vimlo {

// Whose rules a path follows: POSIX ("/" only) or Windows ("\" and "/", drive letters,
// UNC shares). Both are plain text functions, so each is tested on any machine.
enum class PathStyle { Posix, Windows };

char pathSeparator(PathStyle style);
char pathDelimiter(PathStyle style);

// "." and ".." folded, repeated separators merged, a trailing separator kept; "" is ".".
std::string normalizePath(PathStyle style, std::string_view path);
// The non-empty parts joined by the separator, then normalised; nothing to join is ".".
std::string joinPaths(PathStyle style, const std::vector<std::string>& parts);
// An absolute path: the parts taken from the right until one is absolute (on Windows: and
// names a drive), with `cwd` in front when none is; normalised, no trailing separator.
std::string resolvePaths(PathStyle style, const std::vector<std::string>& parts,
                         std::string_view cwd);
// The path without its last part; "." when nothing is left and there is no root.
std::string pathDirname(PathStyle style, std::string_view path);
// The last part; `suffix` is cut off when the part ends with it and is longer.
std::string pathBasename(PathStyle style, std::string_view path, std::string_view suffix = {});
// The last part's extension from its last ".", or "" (also for names like ".profile").
std::string pathExtname(PathStyle style, std::string_view path);
bool isAbsolutePath(PathStyle style, std::string_view path);

} // namespace vimlo
