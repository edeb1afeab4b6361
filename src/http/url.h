#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vimlo {

// The parts of an absolute address that origin decisions need, read as browsers read them.
// The scheme is lower-cased. The host of a special scheme (http, https, ws, wss, ftp, file)
// is percent-decoded and lower-cased; any other scheme's host is kept as written, as
// browsers keep it. An address without an authority (about:blank, data:...) has an empty
// host.
struct Url {
    std::string scheme;
    std::string host;
    std::optional<std::uint16_t> port;
    bool hasUserinfo = false; // the authority held a "@"
    std::string rest;         // path, query and fragment as written

    // The explicit port, or the scheme's default (80 for http and ws, 443 for https and
    // wss, 21 for ftp).
    std::optional<std::uint16_t> effectivePort() const;
};

// Parses an absolute address; nullopt when the text is not one (no scheme, bad port, a
// special scheme without a host, a host with a character no host may hold, spaces or
// control characters). A special scheme's host with characters beyond ASCII is refused
// too: browsers map such hosts (IDNA) and this parser does not, so it cannot name the host
// a browser would reach.
std::optional<Url> parseAbsoluteUrl(std::string_view text);

// Same scheme, host and port, the default port counting as written.
bool sameOrigin(const Url& a, const Url& b);

} // namespace vimlo
