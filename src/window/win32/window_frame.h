#pragma once

#include <windows.h>

#include <optional>

#include "shell/window_placement.h"

namespace vimlo {

// The styles of the window: overlapped, with title bar, sizing frame and caption buttons,
// without menu.
inline constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW;
inline constexpr DWORD windowExtendedStyle = 0;

// The frame around an empty client area of such a window at a scale factor; none when the
// system cannot compute it (before Windows 10 1607).
std::optional<FrameThickness> windowFrameAt(double scaleFactor);

} // namespace vimlo
