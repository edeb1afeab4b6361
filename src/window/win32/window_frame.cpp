/*
 * Measures the window frame for a given scale by letting the system grow an empty client
 * rectangle.
 */
#include "window/win32/window_frame.h"

#include <cmath>

#include "platform/win32/system_function.h"

namespace vimlo {

std::optional<FrameThickness> windowFrameAt(double scaleFactor) {
    using AdjustFunction = BOOL WINAPI(LPRECT, DWORD, BOOL, DWORD, UINT);
    // Looked up at run time, once, since older systems lack the function.
    static auto* adjust = systemFunction<AdjustFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (adjust == nullptr) {
        return std::nullopt;
    }
    RECT rect{0, 0, 0, 0};
    const auto dpi = static_cast<UINT>(std::lround(scaleFactor * 96.0));
    if (!adjust(&rect, windowStyle, FALSE, windowExtendedStyle, dpi)) {
        return std::nullopt;
    }
    // Left and top come out negative: -8, -31, 8, 8 becomes 8, 31, 8, 8.
    return FrameThickness{-rect.left, -rect.top, rect.right, rect.bottom};
}

} // namespace vimlo
