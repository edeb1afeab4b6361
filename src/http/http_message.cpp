#include "http/http_message.h"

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

} // namespace vimlo
