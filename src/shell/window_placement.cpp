/*
 * Works out a new window's position and client size before it is made. Settings are in logical
 * pixels; monitor areas and frames are physical, so planPlacement picks a monitor, converts with
 * its scale, fits and centres there, and converts back. The size is clamped to the settings'
 * limits first, then trimmed to the work area, so trimming can go below the configured minimum.
 */
#include "shell/window_placement.h"

#include <algorithm>
#include <cmath>

namespace vimlo {
namespace {

// The margin to keep free, when overflow prevention is on (the flag form keeps none).
std::optional<OverflowMargin> overflowMargin(const WindowSettings& settings) {
    if (!settings.preventOverflow) {
        return std::nullopt;
    }
    if (const auto* margin = std::get_if<OverflowMargin>(&*settings.preventOverflow)) {
        return *margin;
    }
    return std::get<bool>(*settings.preventOverflow) ? std::optional(OverflowMargin{})
                                                     : std::nullopt;
}

} // namespace

std::int32_t toPhysical(double logical, double scaleFactor) {
    // lround rounds halves away from zero: 101 at scale 1.5 is 151.5 and gives 152.
    return static_cast<std::int32_t>(std::lround(logical * scaleFactor));
}

// The minimum is applied last and wins a conflict: with maximum 800 and minimum 900 the result is
// 900.
LogicalSize clampToConstraints(const WindowSettings& settings, double width, double height) {
    if (settings.maxWidth) {
        width = std::min(width, *settings.maxWidth);
    }
    if (settings.maxHeight) {
        height = std::min(height, *settings.maxHeight);
    }
    if (settings.minWidth) {
        width = std::max(width, *settings.minWidth);
    }
    if (settings.minHeight) {
        height = std::max(height, *settings.minHeight);
    }
    return {width, height};
}

Placement planPlacement(const WindowSettings& settings, std::span<const MonitorInfo> monitors,
                        std::size_t primaryIndex, const FrameAtScale& frameAt) {
    Placement placement;
    placement.width = settings.width;
    placement.height = settings.height;
    // A position needs both coordinates; x or y alone is ignored.
    if (settings.x && settings.y) {
        placement.position = LogicalPosition{*settings.x, *settings.y};
    }
    const std::optional<OverflowMargin> margin = overflowMargin(settings);
    if ((!settings.center && !margin) || monitors.empty()) {
        return placement;
    }

    const MonitorInfo* monitor = nullptr;
    if (placement.position) {
        for (const MonitorInfo& candidate : monitors) {
            // The logical position is converted with each candidate's own scale, so x = 1000 is
            // tested as 1500 on a monitor at 1.5. The first match wins.
            if (candidate.bounds.contains(
                    toPhysical(placement.position->x, candidate.scaleFactor),
                    toPhysical(placement.position->y, candidate.scaleFactor))) {
                monitor = &candidate;
                break;
            }
        }
        if (!monitor) {
            // A position on no monitor leaves the configured size unclamped and the scale factor
            // at 1.0.
            return placement;
        }
    } else {
        // The monitor list is not empty here, so limiting the index gives a valid element even
        // when primaryIndex is out of range.
        monitor = &monitors[std::min(primaryIndex, monitors.size() - 1)];
    }
    const double scale = monitor->scaleFactor;
    placement.scaleFactor = scale;

    const LogicalSize clamped = clampToConstraints(settings, settings.width, settings.height);
    placement.width = clamped.width;
    placement.height = clamped.height;
    std::int32_t w = toPhysical(clamped.width, scale);
    std::int32_t h = toPhysical(clamped.height, scale);

    std::int32_t top = 0;
    std::int32_t horizontalFrame = 0;
    if (settings.decorations) {
        if (const auto frame = frameAt(scale)) {
            top = frame->top;
            horizontalFrame = frame->left + frame->right;
        }
    }
    std::int32_t outerHeight = h + top;

    const PixelRect& work = monitor->workArea;
    if (margin) {
        const std::int32_t roomWidth = work.width - static_cast<std::int32_t>(margin->width);
        const std::int32_t roomHeight = work.height - static_cast<std::int32_t>(margin->height);
        if (w > roomWidth) {
            w = std::max(0, w - (w - roomWidth));
        }
        if (outerHeight > roomHeight) {
            // Only the client height shrinks, as the title bar keeps its thickness. With h = 1200,
            // top = 45 and 1040 of room, the outer height 1245 is 205 too much, so h becomes 995.
            h = std::max(0, h - (outerHeight - roomHeight));
            outerHeight = h + top;
        }
        // Written back even when nothing was trimmed, so the size now reflects whole physical
        // pixels: 801 at 1.25 becomes 1001 / 1.25 = 800.8.
        placement.width = w / scale;
        placement.height = h / scale;
    }

    // Centring replaces a configured position, which then has served only to choose the monitor.
    // For a work area from 0, 1920 wide, w = 1200 and 16 of side frame, x is 704 / 2 = 352
    // physical.
    if (settings.center) {
        // Integer division truncates toward zero, as the placement rule asks.
        const std::int32_t x = work.x + (work.width - w - horizontalFrame) / 2;
        const std::int32_t y = work.y + (work.height - outerHeight) / 2;
        placement.position = LogicalPosition{x / scale, y / scale};
    }
    return placement;
}

} // namespace vimlo
