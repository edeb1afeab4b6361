#pragma once

#include <optional>
#include <string>

namespace vimlo {

// The language of the locale the user chose for messages (LC_ALL, LC_MESSAGES, LANG, the
// first one set) as a language tag; none for the C locale.
std::optional<std::string> userLanguageTag();

} // namespace vimlo
