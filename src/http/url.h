#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vimlo {

// The parts of an absolute address that origin decisions need. Scheme and host are
// lower-cased; an address without "//" (about:blank, data:...) has an empty host.
struct Url {
    std::string scheme;
    std::string host;
    std::optional<std::uint16_t> port;
    std::string rest; // path, query and fragment as written

    // The explicit port, or the scheme's default (80 for http, 443 for https).
    std::optional<std::uint16_t> effectivePort() const;
};

// Parses an absolute address; nullopt when the text is not one (no scheme, bad port,
// a special scheme without a host, spaces or control characters).
std::optional<Url> parseAbsoluteUrl(std::string_view text);

} // namespace vimlo
