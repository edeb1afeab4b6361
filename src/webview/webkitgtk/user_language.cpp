/*
 * Reads the user's language choice from the environment and passes the raw text to the language
 * tag functions, which do the parsing.
 */
#include "webview/webkitgtk/user_language.h"

#include <glib.h>

#include "text/language_tag.h"

namespace vimlo {

namespace {

// The locale the user chose for messages.
const char* messageLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = g_getenv(variable);
        // An empty variable counts as unset: with LC_ALL empty, LC_MESSAGES unset and
        // LANG=fa_IR.UTF-8, the result is fa_IR.UTF-8.
        if (value && *value) {
            return value;
        }
    }
    return "";
}

// The user's list of languages, "fa_IR:en".
const char* languageList() {
    const char* list = g_getenv("LANGUAGE");
    return list ? list : "";
}

} // namespace

std::optional<std::string> userLanguageTag() {
    return languageTagFromLocale(messageLocale());
}

std::vector<std::string> userSpellingLanguages() {
    return spellingLanguages(languageList(), messageLocale());
}

std::vector<std::string> userAcceptedLanguages() {
    return acceptedLanguages(languageList(), messageLocale());
}

} // namespace vimlo
