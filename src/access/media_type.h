#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vimlo {

// The "type/subtype" of a media type, lower-cased; nullopt when the text is not
// `OWS type "/" subtype *( OWS ";" OWS [ name "=" ( token / quoted-string ) ] ) OWS`
// with token characters in type, subtype and names.
std::optional<std::string> mediaTypeEssence(std::string_view text);

} // namespace vimlo
