#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vimlo {

// A POSIX locale name ("fa_IR.UTF-8@calendar") as a language tag ("fa-IR"); none for the
// "C" and "POSIX" locales and for empty or malformed names.
std::optional<std::string> languageTagFromLocale(std::string_view locale);

} // namespace vimlo
