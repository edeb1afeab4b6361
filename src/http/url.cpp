#include "http/url.h"

#include <algorithm>

#include "text/ascii.h"
#include "text/percent.h"

namespace vimlo {
namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The schemes whose addresses browsers read with an authority, "\" counting as "/" and
// the host percent-decoded and lower-cased.
bool isSpecialScheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
           scheme == "ftp" || scheme == "file";
}

bool hasForbiddenByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}

// Characters no host may hold (besides controls and spaces, refused for the whole text).
bool hasForbiddenHostCharacter(std::string_view host) {
    return host.find_first_of("#/:<>?@[\\]^|") != std::string_view::npos;
}

// A special scheme's host after percent-decoding: besides the characters above, a "%"
// left over, a control character, and (see parseAbsoluteUrl) anything beyond ASCII.
bool isValidDomain(std::string_view host) {
    return !host.empty() && !hasForbiddenHostCharacter(host) && host.find('%') == host.npos &&
           std::none_of(host.begin(), host.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte <= 0x20 || byte >= 0x7F;
           });
}

bool isValidIpv6Literal(std::string_view host) {
    const std::string_view inside = host.substr(1, host.size() - 2);
    return inside.find(':') != std::string_view::npos &&
           std::all_of(inside.begin(), inside.end(),
                       [](char c) { return isHexDigit(c) || c == ':' || c == '.'; });
}

// Any number of digits, leading zeros included, up to 65535; empty means no port.
bool readPort(std::string_view text, std::optional<std::uint16_t>& port) {
    if (text.empty()) {
        return true;
    }
    if (!std::all_of(text.begin(), text.end(), isDigit)) {
        return false;
    }
    unsigned long value = 0;
    for (const char digit : text) {
        value = value * 10 + static_cast<unsigned long>(digit - '0');
        if (value > 65535) {
            return false;
        }
    }
    port = static_cast<std::uint16_t>(value);
    return true;
}

// Reads "[userinfo@]host[:port]" into the address; false when it is no valid authority.
bool readAuthority(std::string_view authority, bool special, Url& url) {
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        url.hasUserinfo = true;
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        host = authority.substr(0, close + 1);
        const std::string_view tail = authority.substr(close + 1);
        if (!tail.empty()) {
            if (tail.front() != ':') {
                return false;
            }
            port = tail.substr(1);
        }
        if (!isValidIpv6Literal(host)) {
            return false;
        }
        url.host = toAsciiLower(host);
    } else {
        if (const std::size_t portColon = authority.find(':');
            portColon != std::string_view::npos) {
            host = authority.substr(0, portColon);
            port = authority.substr(portColon + 1);
        }
        if (special) {
            url.host = toAsciiLower(percentDecode(host));
            if (!isValidDomain(url.host) && !(url.scheme == "file" && url.host.empty())) {
                return false;
            }
        } else {
            if (hasForbiddenHostCharacter(host)) {
                return false;
            }
            url.host = std::string(host);
        }
    }
    if (!readPort(port, url.port)) {
        return false;
    }
    // A file address names a host at most.
    return url.scheme != "file" || (!url.hasUserinfo && !url.port);
}

} // namespace

std::optional<std::uint16_t> Url::effectivePort() const {
    if (port) {
        return port;
    }
    if (scheme == "http" || scheme == "ws") {
        return 80;
    }
    if (scheme == "https" || scheme == "wss") {
        return 443;
    }
    if (scheme == "ftp") {
        return 21;
    }
    return std::nullopt;
}

std::optional<Url> parseAbsoluteUrl(std::string_view text) {
    if (text.empty() || hasForbiddenByte(text) || !isAlpha(text.front())) {
        return std::nullopt;
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view scheme = text.substr(0, colon);
    if (!std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.';
        })) {
        return std::nullopt;
    }
    Url url;
    url.scheme = toAsciiLower(scheme);
    const bool special = isSpecialScheme(url.scheme);
    std::string_view after = text.substr(colon + 1);

    // Where the authority starts: browsers skip any run of "/" and "\" after a special
    // scheme other than file ("http:\\host", "http:host" and "http:///host" all name
    // "host"); file and the other schemes need exactly two slashes ("\" counting as "/"
    // for file).
    const auto isSlash = [special](char c) { return c == '/' || (special && c == '\\'); };
    if (special && url.scheme != "file") {
        while (!after.empty() && isSlash(after.front())) {
            after.remove_prefix(1);
        }
    } else if (after.size() >= 2 && isSlash(after[0]) && isSlash(after[1])) {
        after.remove_prefix(2);
    } else {
        url.rest = std::string(after);
        return url;
    }

    // A special scheme's authority also ends at "\", which browsers read as "/".
    const std::size_t authorityEnd = after.find_first_of(special ? "/\\?#" : "/?#");
    const std::string_view authority = after.substr(0, authorityEnd);
    url.rest =
        authorityEnd == std::string_view::npos ? "" : std::string(after.substr(authorityEnd));
    if (!readAuthority(authority, special, url)) {
        return std::nullopt;
    }
    return url;
}

bool sameOrigin(const Url& a, const Url& b) {
    return a.scheme == b.scheme && a.host == b.host && a.effectivePort() == b.effectivePort();
}

} // namespace vimlo
