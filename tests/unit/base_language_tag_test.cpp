/*
 * Checks how POSIX locale names and a colon-separated list of languages become language lists. One
 * function turns a single locale into a tag such as "fa-IR", one keeps the underscore form for
 * spelling, and one builds the accepted languages, with English at the end.
 */
#include <gtest/gtest.h>

#include "text/language_tag.h"

namespace vimlo {
namespace {

TEST(LanguageTag, FromPosixLocaleNames) {
    struct Case {
        const char* locale;
        std::optional<std::string> tag;
    };
    // The codeset after "." and the modifier after "@" are cut off, and "_" becomes "-".
    const Case cases[] = {
        {"fa_IR.UTF-8", "fa-IR"},   {"de_DE@euro", "de-DE"},
        {"en_US.UTF-8@x", "en-US"}, {"fa", "fa"},
        {"ast_ES", "ast-ES"},       {"es_419.UTF-8", "es-419"},
        {"C", std::nullopt},        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},    {"", std::nullopt},
        {"x", std::nullopt},        {"en_", std::nullopt},
        {"e1_US", std::nullopt},    {"en_U-S", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(languageTagFromLocale(c.locale), c.tag) << c.locale;
    }
}

TEST(LanguageTag, SpellingLanguagesFromTheUsersListThenTheLocale) {
    struct Case {
        const char* list;
        const char* locale;
        std::vector<std::string> languages;
    };
    // "de:fr_CH:de" drops the second "de", and the locale follows the list. "C", "POSIX" and
    // malformed names add nothing, so the result may be empty.
    const Case cases[] = {
        {"", "en_US.UTF-8", {"en_US"}},
        {"", "fa_IR.UTF-8", {"fa_IR"}},
        {"fa_IR:en", "fa_IR.UTF-8", {"fa_IR", "en"}},
        {"de:fr_CH:de", "en_GB.UTF-8", {"de", "fr_CH", "en_GB"}},
        {"::C:bad-name:x", "POSIX", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spellingLanguages(c.list, c.locale), c.languages) << c.list << " " << c.locale;
    }
}

TEST(LanguageTag, AcceptedLanguagesWithTheLanguageAloneAndEnglishAfter) {
    struct Case {
        const char* list;
        const char* locale;
        std::vector<std::string> languages;
    };
    // A regional tag is followed by its bare language once: "de_CH:de_AT" gives de-CH, de, de-AT.
    // With en-GB and en present, en-US is not added.
    const Case cases[] = {
        {"", "C.UTF-8", {"en-US", "en"}},
        {"", "POSIX", {"en-US", "en"}},
        {"", "", {"en-US", "en"}},
        {"", "fa_IR.UTF-8", {"fa-IR", "fa", "en-US", "en"}},
        {"", "en_GB.UTF-8", {"en-GB", "en"}},
        {"fa_IR:de", "en_US.UTF-8", {"fa-IR", "fa", "de", "en-US", "en"}},
        {"de_CH:de_AT", "C", {"de-CH", "de", "de-AT", "en-US", "en"}},
        {"::bad-name:x", "fa", {"fa", "en-US", "en"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(acceptedLanguages(c.list, c.locale), c.languages) << c.list << " " << c.locale;
    }
}

} // namespace
} // namespace vimlo
