/*
 * Turns the user's POSIX locale settings into language lists for spelling and for web requests.
 * Both list builders walk the same locales through forEachUserLocale, convert each with
 * languageTagFromLocale and drop duplicates with addOnce, so the order of preference is kept. They
 * differ in form and in the C locale, which adds nothing for spelling but counts as American
 * English for accepted languages.
 */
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

// Each locale name of the user's list of languages ("fa_IR:en"), then the locale for
// messages, in that order.
template <typename Visit>
void forEachUserLocale(std::string_view languageList, std::string_view messageLocale, Visit visit) {
    while (!languageList.empty()) {
        const std::size_t colon = languageList.find(':');
        // Without a colon, substr takes the rest of the list. An empty entry, as in "fa::en", is
        // visited too and yields no tag later.
        visit(languageList.substr(0, colon));
        languageList =
            colon == std::string_view::npos ? std::string_view() : languageList.substr(colon + 1);
    }
    visit(messageLocale);
}

void addOnce(std::vector<std::string>& list, std::string item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(std::move(item));
    }
}

bool isCLocale(std::string_view locale) {
    // Cuts off the codeset and modifier first, so "C.UTF-8" counts as C.
    locale = locale.substr(0, locale.find_first_of(".@"));
    return locale == "C" || locale == "POSIX";
}

} // namespace

// Gives "de-DE" for "de_DE.UTF-8" and "sr-RS" for "sr_RS@latin"; the modifier is lost. The C
// locale, an empty name or a malformed one gives nullopt.
std::optional<std::string> languageTagFromLocale(std::string_view locale) {
    if (isCLocale(locale)) {
        return std::nullopt;
    }
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty()) {
        return std::nullopt;
    }
    const std::size_t underscore = locale.find('_');
    const std::string_view language = locale.substr(0, underscore);
    const std::string_view region =
        underscore == std::string_view::npos ? std::string_view() : locale.substr(underscore + 1);
    // all_of is true for an empty region, so "en_" needs the last test to be refused, while plain
    // "en" passes.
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
    forEachUserLocale(languageList, messageLocale, [&](std::string_view locale) {
        auto tag = languageTagFromLocale(locale);
        if (tag) {
            // Spelling names use an underscore: "fa_IR:en" with messages in "en_US.UTF-8" gives
            // fa_IR, en, en_US. The result may be empty.
            std::replace(tag->begin(), tag->end(), '-', '_');
            addOnce(languages, *tag);
        }
    });
    return languages;
}

std::vector<std::string> acceptedLanguages(std::string_view languageList,
                                           std::string_view messageLocale) {
    std::vector<std::string> languages;
    const auto add = [&](const std::string& tag) {
        addOnce(languages, tag);
        // Adds the bare language after the full tag, so "de_DE" alone leads to de-DE, de, en-US,
        // en. A tag without a region is its own bare form, and addOnce drops the repeat.
        addOnce(languages, tag.substr(0, tag.find('-')));
    };
    forEachUserLocale(languageList, messageLocale, [&](std::string_view locale) {
        if (isCLocale(locale)) {
            add("en-US");
        } else if (const auto tag = languageTagFromLocale(locale)) {
            add(*tag);
        }
    });
    // English last, for a service that speaks none of the user's languages.
    if (std::find(languages.begin(), languages.end(), "en") == languages.end()) {
        add("en-US");
    }
    return languages;
}

} // namespace vimlo
