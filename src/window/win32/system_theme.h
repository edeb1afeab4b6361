#pragma once

#include <windows.h>

#include "config/window_settings.h"

namespace vimlo {

// The system's app mode: dark when AppsUseLightTheme is 0, light otherwise (also when the
// value is missing, as on systems before the setting existed).
Theme systemAppTheme();

// Makes the window's title bar dark or light; where the system refuses, it stays as it is.
void applyTitleBarTheme(HWND window, Theme theme);

} // namespace vimlo
