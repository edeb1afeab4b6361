/*
 * Treats a path as plain text: it splits off the root, works on the parts that follow, and puts
 * text together again without asking the file system. parseRoot decides what belongs to the root,
 * and the other functions cut at the offsets it gives, so that none of them eats into a drive or
 * share. Normalising, joining and resolving rebuild the path from folded parts, while the last
 * part, its folder and its extension are slices of the original, with its separators as written.
 */
#include "text/path_rules.h"

#include <algorithm>
#include <cctype>

namespace vimlo {
namespace {

bool isSeparator(PathStyle style, char c) {
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

bool isDriveLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// How a path begins. `device` is a drive ("C:") or a UNC share ("\\server\share") in the
// canonical spelling; `rootEnd` is where the root's text ends in the original (after one
// separator when the path is absolute) and `tailStart` where the first part begins.
struct PathRoot {
    std::string device;
    bool absolute = false;
    // The two offsets differ when separators repeat: for the POSIX path "///a", rootEnd is 1, so
    // that a folder name keeps one separator, and tailStart is 3, past the whole run.
    std::size_t rootEnd = 0;
    std::size_t tailStart = 0;
};

std::size_t skipSeparators(PathStyle style, std::string_view path, std::size_t at) {
    while (at < path.size() && isSeparator(style, path[at])) {
        ++at;
    }
    return at;
}

std::size_t skipPart(PathStyle style, std::string_view path, std::size_t at) {
    while (at < path.size() && !isSeparator(style, path[at])) {
        ++at;
    }
    return at;
}

PathRoot parseRoot(PathStyle style, std::string_view path) {
    PathRoot root;
    if (path.empty()) {
        return root;
    }
    if (style == PathStyle::Windows) {
        if (path.size() >= 2 && isSeparator(style, path[0]) && isSeparator(style, path[1])) {
            const std::size_t serverStart = skipSeparators(style, path, 2);
            const std::size_t serverEnd = skipPart(style, path, serverStart);
            const std::size_t shareStart = skipSeparators(style, path, serverEnd);
            const std::size_t shareEnd = skipPart(style, path, shareStart);
            // Exactly two leading separators make a share. With three, serverStart is 3, and for
            // "\\server" the share is empty: both fall through to the plain root below.
            if (serverEnd > serverStart && shareEnd > shareStart && serverStart == 2) {
                root.device = "\\\\" +
                              std::string(path.substr(serverStart, serverEnd - serverStart)) +
                              "\\" + std::string(path.substr(shareStart, shareEnd - shareStart));
                root.absolute = true;
                // "\\server\share" may end without a separator; the minimum then keeps rootEnd
                // inside the text.
                root.rootEnd = std::min(shareEnd + 1, path.size());
                root.tailStart = skipSeparators(style, path, shareEnd);
                return root;
            }
        }
        if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':') {
            root.device = std::string(path.substr(0, 2));
            // A drive alone does not make a path absolute: "C:a" has rootEnd 2 and stays relative,
            // "C:\a" has rootEnd 3.
            root.absolute = path.size() > 2 && isSeparator(style, path[2]);
            root.rootEnd = root.absolute ? 3 : 2;
            root.tailStart = skipSeparators(style, path, 2);
            return root;
        }
    }
    if (isSeparator(style, path[0])) {
        root.absolute = true;
        root.rootEnd = 1;
        root.tailStart = skipSeparators(style, path, 0);
    }
    return root;
}

// The parts of `tail` with "." dropped and ".." folded; ".." that would climb above the
// start is kept only when the path is relative.
std::vector<std::string_view> foldParts(PathStyle style, std::string_view tail, bool relative) {
    // The views point into the text of `tail`, which must outlive them.
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (at < tail.size()) {
        const std::size_t start = skipSeparators(style, tail, at);
        const std::size_t end = skipPart(style, tail, start);
        at = end;
        const std::string_view part = tail.substr(start, end - start);
        // An empty part comes up only when the tail ends in separators.
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            // A kept ".." must not be popped by the next one: relative "a/../../b" drops "a",
            // keeps the second ".." and gives "../b". In an absolute path that ".." vanishes, so
            // "/../b" is "/b".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (relative) {
                parts.push_back(part);
            }
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

std::string joinParts(const std::vector<std::string_view>& parts, char separator) {
    std::string out;
    for (const std::string_view part : parts) {
        // An empty result marks the first part, which works because foldParts never returns an
        // empty part.
        if (!out.empty()) {
            out += separator;
        }
        out += part;
    }
    return out;
}

std::string rootText(PathStyle style, const PathRoot& root) {
    return root.device + (root.absolute ? std::string(1, pathSeparator(style)) : "");
}

bool sameDevice(std::string_view a, std::string_view b) {
    // With both ends given, lengths must match too. The casts are needed because tolower is
    // undefined for negative char values, which bytes beyond ASCII in a server name can be.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The last part's bounds: trailing separators ignored, never reaching into the root.
std::string_view lastPart(PathStyle style, std::string_view path) {
    const PathRoot root = parseRoot(style, path);
    std::size_t end = path.size();
    while (end > root.tailStart && isSeparator(style, path[end - 1])) {
        --end;
    }
    std::size_t start = end;
    while (start > root.tailStart && !isSeparator(style, path[start - 1])) {
        --start;
    }
    // A slice of `path` even when empty: pathDirname finds its offset by subtracting pointers.
    return path.substr(start, end - start);
}

} // namespace

char pathSeparator(PathStyle style) {
    return style == PathStyle::Windows ? '\\' : '/';
}

char pathDelimiter(PathStyle style) {
    return style == PathStyle::Windows ? ';' : ':';
}

std::string normalizePath(PathStyle style, std::string_view path) {
    if (path.empty()) {
        return ".";
    }
    const PathRoot root = parseRoot(style, path);
    const std::string_view tail = path.substr(root.tailStart);
    // Separators that belong to the root are not in the tail, so "C:\" does not count as having a
    // trailing one.
    const bool trailing = !tail.empty() && isSeparator(style, path.back());
    std::string body = joinParts(foldParts(style, tail, !root.absolute), pathSeparator(style));
    if (body.empty() && !root.absolute) {
        body = ".";
    }
    // An absolute path folded to nothing already ends in the root's separator: "/a/../" gives "/",
    // while the relative "a/../" gives "./".
    if (trailing && !body.empty()) {
        body += pathSeparator(style);
    }
    return rootText(style, root) + body;
}

std::string joinPaths(PathStyle style, const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts) {
        if (part.empty()) {
            continue;
        }
        if (!joined.empty()) {
            joined += pathSeparator(style);
        }
        // An absolute part does not start the path anew, unlike in resolvePaths: "a" and "/b" join
        // to "a//b", which normalises to "a/b".
        joined += part;
    }
    return normalizePath(style, joined);
}

std::string resolvePaths(PathStyle style, const std::vector<std::string>& parts,
                         std::string_view cwd) {
    std::string device;
    std::string tail;
    bool absolute = false;
    // From the right; past the given parts comes the working folder, and on Windows, when a
    // drive is known but the working folder is on another one, that drive's root.
    for (std::size_t index = parts.size() + 1; index-- > 0;) {
        std::string path;
        // Index 0 stands for the working folder and index n for parts[n - 1]; testing before the
        // decrement lets the unsigned counter reach 0 without wrapping.
        if (index > 0) {
            path = parts[index - 1];
        } else if (device.empty() || sameDevice(parseRoot(style, cwd).device, device)) {
            path = std::string(cwd);
        } else {
            path = device + pathSeparator(style);
        }
        if (path.empty()) {
            continue;
        }
        const PathRoot root = parseRoot(style, path);
        // A part on another drive than the one already found cannot contribute to the result.
        if (!root.device.empty() && !device.empty() && !sameDevice(root.device, device)) {
            continue;
        }
        if (device.empty()) {
            device = root.device;
        }
        // Once the tail is absolute, the loop goes on only to find a drive. For "\a" with the
        // working folder "C:\w", the tail stays "a\" and the folder lends just "C:", giving
        // "C:\a".
        if (!absolute) {
            tail = path.substr(root.tailStart) + pathSeparator(style) + tail;
            absolute = root.absolute;
        }
        if (absolute && (style == PathStyle::Posix || !device.empty())) {
            break;
        }
    }
    // Folding also removes the separator added after each piece, so the result has no trailing
    // one.
    const std::string body = joinParts(foldParts(style, tail, !absolute), pathSeparator(style));
    if (absolute) {
        return device + pathSeparator(style) + body;
    }
    // Reached only when the working folder was needed and is itself empty or relative.
    const std::string relative = device + body;
    return relative.empty() ? "." : relative;
}

std::string pathDirname(PathStyle style, std::string_view path) {
    const PathRoot root = parseRoot(style, path);
    const std::string_view part = lastPart(style, path);
    std::size_t cut = std::size_t(part.data() - path.data());
    // Drops the whole run before the last part, so "/a//b" gives "/a", but stops at the root: for
    // "//a" the cut stays at 2 and the root's single "/" is returned.
    while (cut > root.tailStart && isSeparator(style, path[cut - 1])) {
        --cut;
    }
    if (cut > root.tailStart) {
        return std::string(path.substr(0, cut));
    }
    if (root.rootEnd > 0) {
        return std::string(path.substr(0, root.rootEnd));
    }
    return ".";
}

std::string pathBasename(PathStyle style, std::string_view path, std::string_view suffix) {
    const std::string_view part = lastPart(style, path);
    if (!suffix.empty() && part.size() > suffix.size() && part.ends_with(suffix)) {
        return std::string(part.substr(0, part.size() - suffix.size()));
    }
    return std::string(part);
}

std::string pathExtname(PathStyle style, std::string_view path) {
    const std::string_view part = lastPart(style, path);
    const std::size_t dot = part.rfind('.');
    const std::size_t firstOther = part.find_first_not_of('.');
    // A last dot within the leading dots starts no extension, so ".profile" and "..a" have none;
    // "a." has ".".
    if (dot == std::string_view::npos || firstOther == std::string_view::npos || dot < firstOther) {
        return "";
    }
    return std::string(part.substr(dot));
}

bool isAbsolutePath(PathStyle style, std::string_view path) {
    // On Windows "\a" counts as absolute although it names no drive, and "C:a" does not.
    return parseRoot(style, path).absolute;
}

} // namespace vimlo
