#pragma once

#include <windows.h>

#include <optional>

#include "ports/rgba_image.h"

namespace vimlo {

// The program's icon group 32512 at the system's large icon size, as RGBA pixels; none when
// the icon cannot be had (no group, monochrome, unreadable). Fails silently.
std::optional<RgbaImage> makeDefaultWindowIcon();

// The same from a given module and system icon size; a size below 1 counts as 32.
std::optional<RgbaImage> makeDefaultWindowIcon(HMODULE module, int systemWidth, int systemHeight);

} // namespace vimlo
