#pragma once

#include <functional>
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

// A request's body, read from the engine only when a decision needs it: reading costs time
// and memory, and an engine cannot hand over every kind of body.
class RequestBody {
  public:
    // The whole body, or nullopt when the engine could not hand it over.
    using Reader = std::function<std::optional<std::string>()>;

    RequestBody() = default;
    RequestBody(std::string bytes);
    RequestBody(const char* bytes) : RequestBody(std::string(bytes)) {}
    explicit RequestBody(Reader reader) : reader_(std::move(reader)) {}

    // Reads the body, once: empty when there is none, nullopt when it could not be read.
    std::optional<std::string> take();

  private:
    Reader reader_;
};

// A request as the web view hands it over.
struct HttpRequest {
    std::string method;
    std::string url;
    HeaderList headers;
    RequestBody body;
};

// A response in the order the host sends it; the body is raw bytes.
struct HttpResponse {
    int status = 200;
    HeaderList headers;
    std::string body;
};

} // namespace vimlo
