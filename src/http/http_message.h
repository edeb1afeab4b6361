#pragma once

#include <cstddef>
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
// What reading a body gave: its bytes, or why there are none.
struct BodyRead {
    enum class Status { Read, TooLarge, Unreadable };

    Status status = Status::Read;
    std::string bytes; // the whole body when read; empty otherwise
};

class RequestBody {
  public:
    // Reads the whole body, or stops once it has more than `limit` bytes (TooLarge).
    using Reader = std::function<BodyRead(std::size_t limit)>;

    RequestBody() = default;
    RequestBody(std::string bytes);
    RequestBody(const char* bytes) : RequestBody(std::string(bytes)) {}
    explicit RequestBody(Reader reader) : reader_(std::move(reader)) {}

    // Reads the body, once; no body at all reads as empty.
    BodyRead take(std::size_t limit);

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
