#include "conveniences/download_name.h"

#include <array>

#include "conveniences/page_text.h"
#include "text/utf8.h"

namespace vimlo {
namespace {

constexpr std::size_t maxNameBytes = 255;
// Room kept for " (NNN)" and the engine's suffixes, so that every variant fits as well.
constexpr std::size_t reservedBytes = 24;

// Extensions that are two in a row and mean one thing.
constexpr std::array<std::string_view, 5> doubleExtensions = {".tar.gz", ".tar.bz2", ".tar.xz",
                                                              ".tar.zst", ".tar.lz"};

bool endsWithIgnoringCase(std::string_view text, std::string_view tail) {
    if (tail.size() > text.size()) {
        return false;
    }
    const std::string_view end = text.substr(text.size() - tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char a = end[i] >= 'A' && end[i] <= 'Z' ? char(end[i] - 'A' + 'a') : end[i];
        if (a != tail[i]) {
            return false;
        }
    }
    return true;
}

// Where the extension starts: the name's length when it has none. A name that is only an
// extension (".profile") has none.
std::size_t extensionStart(std::string_view name) {
    for (const std::string_view extension : doubleExtensions) {
        if (name.size() > extension.size() && endsWithIgnoringCase(name, extension)) {
            return name.size() - extension.size();
        }
    }
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name.size() : dot;
}

// The longest prefix of `text` of at most `bytes` bytes that ends on a character boundary.
std::string_view utf8Prefix(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) {
        return text;
    }
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

} // namespace

std::string safeDownloadName(std::string_view suggested) {
    const std::size_t slash = suggested.find_last_of("/\\");
    std::string_view base =
        slash == std::string_view::npos ? suggested : suggested.substr(slash + 1);
    std::string name;
    for (const char c : base) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            name += c;
        }
    }
    if (!isValidUtf8(name)) {
        name.clear();
    }
    // Nothing that would reorder or hide part of the name where it is shown ("fdp\u202E.exe").
    name = withoutHiddenCodePoints(name);
    const std::size_t first = name.find_first_not_of(". ");
    name.erase(0, first == std::string::npos ? name.size() : first);
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) {
        name.pop_back();
    }
    if (name.empty()) {
        return "download";
    }
    const std::size_t limit = maxNameBytes - reservedBytes;
    if (name.size() > limit) {
        const std::size_t start = extensionStart(name);
        const std::string extension = name.substr(start);
        if (extension.size() < limit / 2) {
            name = std::string(utf8Prefix(name.substr(0, start), limit - extension.size())) +
                   extension;
        } else {
            name = std::string(utf8Prefix(name, limit));
        }
        // The cut may end on a dot or a space.
        while (name.back() == '.' || name.back() == ' ') {
            name.pop_back();
        }
    }
    return name;
}

std::string numberedDownloadName(std::string_view name, unsigned number) {
    const std::size_t start = extensionStart(name);
    return std::string(name.substr(0, start)) + " (" + std::to_string(number) + ")" +
           std::string(name.substr(start));
}

std::string freeDownloadName(std::string_view name,
                             const std::function<bool(const std::string&)>& taken) {
    std::string candidate(name);
    for (unsigned number = 1; taken(candidate); ++number) {
        candidate = numberedDownloadName(name, number);
    }
    return candidate;
}

std::vector<std::string> engineDownloadNames(std::string_view name) {
    // WebKitGTK writes NAME.wkdownload and, on completion, moves a file already called
    // NAME aside to NAME~ before putting the download in its place.
    const std::string whole(name);
    return {whole, whole + ".wkdownload", whole + "~"};
}

} // namespace vimlo
