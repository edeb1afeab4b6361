/*
 * Reads the user's Windows display language as a locale name and maps it to a language of the
 * host's own texts.
 */
#include "webview/webview2/user_language.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace vimlo {

std::wstring userInterfaceLanguage() {
    wchar_t name[32] = {};
    const LCID language = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    // The flag also accepts a language without a region, such as "fa".
    if (LCIDToLocaleName(language, name, 32, LOCALE_ALLOW_NEUTRAL_NAMES) == 0) {
        return {};
    }
    return name;
}

UiLanguage userUiLanguage() {
    const std::wstring name = userInterfaceLanguage();
    return uiLanguageFor(name.empty() ? std::nullopt : std::optional(narrow(name)));
}

} // namespace vimlo
