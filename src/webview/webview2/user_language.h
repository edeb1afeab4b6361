#pragma once

#include <string>

#include "conveniences/ui_texts.h"

namespace vimlo {

// The user's display language as a locale name ("fa-IR"); empty when the system names none.
std::wstring userInterfaceLanguage();

// The language of the host's own bars and pages, after the user's display language.
UiLanguage userUiLanguage();

} // namespace vimlo
