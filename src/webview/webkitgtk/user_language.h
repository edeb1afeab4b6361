#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vimlo {

// The language of the locale the user chose for messages (LC_ALL, LC_MESSAGES, LANG, the
// first one set) as a language tag; none for the C locale.
std::optional<std::string> userLanguageTag();

// The languages to check spelling in: the user's list of languages, then the locale's.
std::vector<std::string> userSpellingLanguages();

// The languages pages are asked for, from the user's list of languages and the locale.
std::vector<std::string> userAcceptedLanguages();

} // namespace vimlo
