#include "text/language_tag.h"

#include <algorithm>

namespace vimlo {
namespace {

bool isAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiAlnum(char c) {
    return isAsciiAlpha(c) || (c >= '0' && c <= '9');
}

} // namespace

std::optional<std::string> languageTagFromLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return std::nullopt;
    }
    const std::size_t underscore = locale.find('_');
    const std::string_view language = locale.substr(0, underscore);
    const std::string_view region =
        underscore == std::string_view::npos ? std::string_view() : locale.substr(underscore + 1);
    if (language.size() < 2 || language.size() > 3 ||
        !std::all_of(language.begin(), language.end(), isAsciiAlpha) ||
        !std::all_of(region.begin(), region.end(), isAsciiAlnum) ||
        (underscore != std::string_view::npos && region.empty())) {
        return std::nullopt;
    }
    return region.empty() ? std::string(language)
                          : std::string(language) + "-" + std::string(region);
}

std::vector<std::string> spellingLanguages(std::string_view languageList,
                                           std::string_view messageLocale) {
    std::vector<std::string> languages;
    const auto add = [&](std::string_view locale) {
        auto tag = languageTagFromLocale(locale);
        if (!tag) {
            return;
        }
        std::replace(tag->begin(), tag->end(), '-', '_');
        if (std::find(languages.begin(), languages.end(), *tag) == languages.end()) {
            languages.push_back(*tag);
        }
    };
    while (!languageList.empty()) {
        const std::size_t colon = languageList.find(':');
        add(languageList.substr(0, colon));
        languageList =
            colon == std::string_view::npos ? std::string_view() : languageList.substr(colon + 1);
    }
    add(messageLocale);
    return languages;
}

} // namespace vimlo
