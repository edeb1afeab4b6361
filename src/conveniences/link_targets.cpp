#include "conveniences/link_targets.h"

#include <array>

#include "text/ascii.h"

namespace vimlo {
namespace {

// Shown by the engine itself, or never handed out: the program's own schemes could carry
// its pages' requests to another program, file: and javascript: would run or open
// something on the page's word, and the engine's internal schemes are no program's.
constexpr std::array<std::string_view, 14> keptSchemes = {"http",
                                                          "https",
                                                          "about",
                                                          "data",
                                                          "blob",
                                                          "file",
                                                          "javascript",
                                                          "casement",
                                                          "ipc",
                                                          "ws",
                                                          "wss",
                                                          "resource",
                                                          "webkit-pdfjs-viewer",
                                                          "view-source"};

bool isLetter(char c) {
    return toAsciiLower(c) >= 'a' && toAsciiLower(c) <= 'z';
}

bool isSchemeText(std::string_view scheme) {
    if (scheme.empty() || !isLetter(scheme.front())) {
        return false;
    }
    for (const char c : scheme) {
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> otherProgramScheme(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || !isSchemeText(address.substr(0, colon))) {
        return std::nullopt;
    }
    const std::string scheme = toAsciiLower(address.substr(0, colon));
    for (const std::string_view kept : keptSchemes) {
        if (scheme == kept) {
            return std::nullopt;
        }
    }
    return scheme;
}

} // namespace vimlo
