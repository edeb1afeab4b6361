/*
 * Finds headers by name and lets each request body be read once, through a reader callback.
 */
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
    : reader_([bytes = std::move(bytes)](std::size_t limit) mutable {
          if (bytes.size() > limit) {
              return BodyRead{BodyRead::Status::TooLarge, {}};
          }
          return BodyRead{BodyRead::Status::Read, std::move(bytes)};
      }) {}

BodyRead RequestBody::take(std::size_t limit) {
    if (!reader_) {
        return {};
    }
    // The reader is cleared before it runs, so a second take() returns an empty body with status
    // Read, even if the first gave TooLarge.
    return std::exchange(reader_, nullptr)(limit);
}

} // namespace vimlo
