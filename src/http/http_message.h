#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vimlo {

struct Header {
    std::string name;
    std::string value;

    bool operator==(const Header&) const = default;
};

using HeaderList = std::vector<Header>;

// Header names compare ASCII case-insensitively, as in HTTP. Returns the first match.
std::optional<std::string_view> findHeader(const HeaderList& headers, std::string_view name);

// A request as the web view hands it over; the body is raw bytes.
struct HttpRequest {
    std::string method;
    std::string url;
    HeaderList headers;
    std::string body;
};

// A response in the order the host sends it; the body is raw bytes.
struct HttpResponse {
    int status = 200;
    HeaderList headers;
    std::string body;
};

} // namespace vimlo
