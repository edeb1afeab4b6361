#include "webview/webkitgtk/user_language.h"

#include <glib.h>

#include "text/language_tag.h"

namespace vimlo {

std::optional<std::string> userLanguageTag() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = g_getenv(variable);
        if (value && *value) {
            return languageTagFromLocale(value);
        }
    }
    return std::nullopt;
}

} // namespace vimlo
