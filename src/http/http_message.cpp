#include "http/http_message.h"

#include <utility>

#include "text/ascii.h"

namespace vimlo {

std::optional<std::string_view> findHeader(const HeaderList& headers, std::string_view name) {
    for (const Header& header : headers) {
        if (equalsIgnoringAsciiCase(header.name, name)) {
            return header.value;
        }
    }
    return std::nullopt;
}

RequestBody::RequestBody(std::string bytes)
    : reader_([bytes = std::move(bytes)]() mutable -> std::optional<std::string> {
          return std::move(bytes);
      }) {}

std::optional<std::string> RequestBody::take() {
    if (!reader_) {
        return std::string();
    }
    return std::exchange(reader_, nullptr)();
}

} // namespace vimlo
