#pragma once

#include <string>
#include <string_view>

#include "http/http_message.h"

namespace vimlo {

// A header value counts as text when every byte is a tab or visible ASCII (0x20..0x7E).
// Only such values ever leave the host.
bool isHeaderText(std::string_view value);

// The standard reason phrase of a status code, or "OK" for a code without one.
std::string_view reasonPhrase(int status);

// One "Name: value\n" line per header, in order, leaving out headers whose value is not text.
std::string headerBlock(const HeaderList& headers);

} // namespace vimlo
