#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vimlo {

// A POSIX locale name ("fa_IR.UTF-8@calendar") as a language tag ("fa-IR"); none for the
// "C" and "POSIX" locales and for empty or malformed names.
std::optional<std::string> languageTagFromLocale(std::string_view locale);

// The languages to check spelling in, as dictionaries are named ("fa_IR", "en"): those of
// the user's list of languages (LANGUAGE, "fa_IR:en"), then that of the locale for messages,
// each once and in that order.
std::vector<std::string> spellingLanguages(std::string_view languageList,
                                           std::string_view messageLocale);

// The languages a page is offered in, most wanted first, as browsers send them: each of the
// user's list of languages and the locale for messages as a tag with its region, then the
// language alone, then English ("fa-IR", "fa", "en-US", "en"). The C and POSIX locales count
// as "en-US". Never empty.
std::vector<std::string> acceptedLanguages(std::string_view languageList,
                                           std::string_view messageLocale);

} // namespace vimlo
