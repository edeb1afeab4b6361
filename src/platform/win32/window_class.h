#pragma once

#include <windows.h>

namespace vimlo {

// Registers a window class of this module with the arrow cursor and the window colour as
// its background. A repeated registration of the same class succeeds harmlessly.
bool registerWindowClass(const wchar_t* name, WNDPROC procedure, UINT style);

} // namespace vimlo
