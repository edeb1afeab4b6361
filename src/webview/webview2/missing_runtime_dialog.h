#pragma once

#include <string>

namespace vimlo {

// Where the dialog sends the user for the web view runtime.
inline constexpr const char* webviewRuntimeDownloadUrl =
    "https://developer.microsoft.com/microsoft-edge/webview2/";

// The dialog's text, with the download address as an active link.
std::wstring missingRuntimeText();

// Tells the user that the web view runtime is missing and waits until the dialog is
// dismissed. A click on the link opens the address in the default browser and the dialog
// stays. Returns false when the dialog could not be shown (then nothing was shown).
bool showMissingRuntimeDialog();

} // namespace vimlo
