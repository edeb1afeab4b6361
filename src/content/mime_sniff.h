#pragma once

#include <optional>
#include <string_view>

namespace vimlo {

// The type a body announces by its leading bytes: the first matching file signature of a
// fixed, ordered table (binary formats, then the HTML tag patterns, then text formats).
// nullopt when no signature matches.
std::optional<std::string_view> sniffMimeType(std::string_view body);

} // namespace vimlo
