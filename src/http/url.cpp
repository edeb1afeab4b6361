#include "http/url.h"

#include <algorithm>

#include "text/ascii.h"

namespace vimlo {
namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSpecialScheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
           scheme == "ftp";
}

bool hasForbiddenByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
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
    std::string_view after = text.substr(colon + 1);
    if (!after.starts_with("//")) {
        if (isSpecialScheme(url.scheme)) {
            return std::nullopt;
        }
        url.rest = std::string(after);
        return url;
    }
    after.remove_prefix(2);
    const std::size_t authorityEnd = after.find_first_of("/?#");
    std::string_view authority = after.substr(0, authorityEnd);
    url.rest =
        authorityEnd == std::string_view::npos ? "" : std::string(after.substr(authorityEnd));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = authority.substr(0, close + 1);
        const std::string_view tail = authority.substr(close + 1);
        if (!tail.empty()) {
            if (tail.front() != ':') {
                return std::nullopt;
            }
            port = tail.substr(1);
        }
    } else if (const std::size_t portColon = authority.rfind(':');
               portColon != std::string_view::npos) {
        host = authority.substr(0, portColon);
        port = authority.substr(portColon + 1);
    }
    if (!port.empty()) {
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), isDigit)) {
            return std::nullopt;
        }
        const unsigned long value = std::stoul(std::string(port));
        if (value > 65535) {
            return std::nullopt;
        }
        url.port = static_cast<std::uint16_t>(value);
    }
    if (host.empty() && isSpecialScheme(url.scheme)) {
        return std::nullopt;
    }
    url.host = toAsciiLower(host);
    return url;
}

} // namespace vimlo
