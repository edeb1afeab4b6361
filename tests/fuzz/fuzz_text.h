#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "conveniences/page_text.h"
#include "fuzz_check.h"
#include "text/utf8.h"

namespace vimlo {

// What every text the host shows from a page must be: well-formed UTF-8, at most
// `maxLength` code points, and nothing hidden in it but the line breaks `lineBreaks` allows.
inline void requireShownSafely(std::string_view text, std::size_t maxLength, bool lineBreaks) {
    require(isValidUtf8(text), "shown text is well-formed UTF-8");
    std::size_t length = 0;
    for (std::size_t at = 0; at < text.size(); ++length) {
        const auto lead = static_cast<std::uint8_t>(text[at]);
        const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t value = bytes == 1 ? lead : lead & (0xFF >> (bytes + 1));
        for (std::size_t next = 1; next < bytes; ++next) {
            value = (value << 6) | (static_cast<std::uint8_t>(text[at + next]) & 0x3F);
        }
        require(!isHiddenCodePoint(value) || (lineBreaks && value == '\n'),
                "shown text hides nothing");
        at += bytes;
    }
    require(length <= maxLength, "shown text keeps to its length");
}

} // namespace vimlo
