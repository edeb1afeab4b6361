/*
 * Reads the user's light or dark app preference from the registry and passes a theme on to a
 * window's title bar through DWM.
 */
#include "window/win32/system_theme.h"

#include <dwmapi.h>

namespace vimlo {
namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE (Windows 10 20H1 and later).
constexpr DWORD immersiveDarkModeAttribute = 20;

} // namespace

Theme systemAppTheme() {
    // Starts as light; a missing value or one that is not a DWORD makes the call fail, which also
    // means light.
    DWORD value = 1;
    DWORD size = sizeof(value);
    const LSTATUS status = RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    return status == ERROR_SUCCESS && value == 0 ? Theme::Dark : Theme::Light;
}

void applyTitleBarTheme(HWND window, Theme theme) {
    // The attribute is a four-byte BOOL, so a C++ bool would have the wrong size.
    const BOOL dark = theme == Theme::Dark;
    DwmSetWindowAttribute(window, immersiveDarkModeAttribute, &dark, sizeof(dark));
}

} // namespace vimlo
