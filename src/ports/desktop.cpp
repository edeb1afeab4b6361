/*
 * Picks the monitor that belongs to a point or a rectangle. A point must lie inside a monitor's
 * bounds, whereas a rectangle is matched first by shared area and then by distance, so it finds a
 * monitor whenever the list is not empty. Sums are done in 64 bits because 32-bit coordinates plus
 * lengths could overflow.
 */
#include "ports/desktop.h"

#include <algorithm>
#include <cstdint>

namespace vimlo {
namespace {

// Length shared by two ranges on one axis, zero when they are apart or only touch: 0 to 100 and 80
// to 130 give min(100, 130) - max(0, 80) = 20.
std::int64_t overlap(std::int64_t aStart, std::int64_t aLength, std::int64_t bStart,
                     std::int64_t bLength) {
    return std::max<std::int64_t>(0, std::min(aStart + aLength, bStart + bLength) -
                                         std::max(aStart, bStart));
}

// Squared distance from a point to the nearest point of a rectangle, as a double: the
// square of a distance between 32-bit coordinates can pass the range of int64.
double distanceSquared(const PixelRect& rect, std::int64_t x, std::int64_t y) {
    // At most one outer term is positive for a non-empty rectangle, and 0 wins when the point is
    // within the span. The last pixel is x + width - 1: with x 0 and width 1920, a point at 2000
    // is 2000 - 1919 = 81 away.
    const std::int64_t dx = std::max<std::int64_t>(
        {std::int64_t(rect.x) - x, 0, x - (std::int64_t(rect.x) + rect.width - 1)});
    const std::int64_t dy = std::max<std::int64_t>(
        {std::int64_t(rect.y) - y, 0, y - (std::int64_t(rect.y) + rect.height - 1)});
    return static_cast<double>(dx) * static_cast<double>(dx) +
           static_cast<double>(dy) * static_cast<double>(dy);
}

} // namespace

std::optional<std::size_t> monitorAt(std::span<const MonitorInfo> monitors,
                                     PhysicalPosition point) {
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        if (monitors[index].bounds.contains(point.x, point.y)) {
            return index;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> monitorFor(std::span<const MonitorInfo> monitors,
                                      const PixelRect& rect) {
    std::optional<std::size_t> best;
    std::int64_t bestArea = 0;
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        const PixelRect& bounds = monitors[index].bounds;
        const std::int64_t area = overlap(rect.x, rect.width, bounds.x, bounds.width) *
                                  overlap(rect.y, rect.height, bounds.y, bounds.height);
        // Starting from 0 with a strict comparison skips monitors without shared area and lets the
        // earlier one win a tie.
        if (area > bestArea) {
            best = index;
            bestArea = area;
        }
    }
    if (best) {
        return best;
    }
    const std::int64_t centreX = std::int64_t(rect.x) + rect.width / 2;
    const std::int64_t centreY = std::int64_t(rect.y) + rect.height / 2;
    double bestDistance = 0;
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        const double distance = distanceSquared(monitors[index].bounds, centreX, centreY);
        // The first monitor is taken unconditionally, so the initial `bestDistance` of 0 is never
        // compared.
        if (!best || distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace vimlo
