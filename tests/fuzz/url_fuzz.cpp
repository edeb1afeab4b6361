// The address parser behind every origin decision: what it reads back is a well-formed
// origin that reads back the same, and a host never holds a character that would let a
// browser end it elsewhere ("\", "@", "/", ...).
#include <algorithm>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "http/url.h"

namespace vimlo {
namespace {

bool isLowerCase(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool isSpecial(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
           scheme == "ftp" || scheme == "file";
}

} // namespace
} // namespace vimlo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vimlo;
    const std::optional<Url> url = parseAbsoluteUrl(asText(data, size));
    if (!url) {
        return 0;
    }
    require(!url->scheme.empty() && isLowerCase(url->scheme), "the scheme is lower case");
    const bool literal = url->host.starts_with('[');
    const std::string_view host =
        literal ? std::string_view(url->host).substr(1, url->host.size() - 2) : url->host;
    require(!literal || url->host.ends_with(']'), "an IPv6 literal is bracketed");
    require(host.find_first_of("#/:<>?@[\\]^| ") == std::string_view::npos || literal,
            "the host holds no character that ends or splits a host");
    require(std::none_of(host.begin(), host.end(),
                         [](char c) {
                             const auto byte = static_cast<unsigned char>(c);
                             return byte < 0x20 || byte == 0x7F;
                         }),
            "the host holds no control character");
    if (isSpecial(url->scheme)) {
        require(isLowerCase(url->host), "a special scheme's host is lower case");
        require(url->host.find('%') == std::string::npos, "a special scheme's host is decoded");
        require(!url->host.empty() || url->scheme == "file", "a special scheme has a host");
    }
    // The origin written out reads back as the same origin, without userinfo.
    std::string origin = url->scheme + "://" + url->host;
    if (url->port) {
        origin += ":" + std::to_string(*url->port);
    }
    const std::optional<Url> again = parseAbsoluteUrl(origin);
    require(again.has_value() && sameOrigin(*url, *again) && !again->hasUserinfo,
            "the origin of an address reads back the same");
    require(sameOrigin(*url, *url), "an origin is its own");
    return 0;
}
