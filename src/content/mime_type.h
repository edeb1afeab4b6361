#pragma once

#include <string_view>

namespace vimlo {

// The Content-Type of a path by its extension (the text after the last "."; a path without
// "." is compared whole). Anything not in the table is served as "text/html".
std::string_view mimeTypeForExtension(std::string_view path);

} // namespace vimlo
