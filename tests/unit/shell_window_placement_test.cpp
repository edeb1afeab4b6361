/*
 * Checks where planPlacement puts a window and what size it gives it, for made-up monitors and a
 * made-up frame. Most tests start from the configured main window, change a copy of its settings
 * and compare the plan with sums done by hand. Centring is worked out in physical pixels inside
 * the work area, with the frame added to the client size, and the result is divided by the
 * monitor's scale. A plan without a position means the window is not placed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "config/app_config.h"
#include "shell/window_placement.h"

namespace vimlo {
namespace {

// Returns a copy, so a test can change its settings freely. The expected values rely on it being
// 1280 x 820, centred and decorated, with a minimum of 380 x 560.
WindowSettings mainWindow() {
    return buildAppConfig()->windows.front();
}

// The frame of the examples: 16 pixels in total width, 31 on top, at 100 %; scaled with DPI.
FrameAtScale exampleFrame() {
    return [](double scale) {
        // At 150 % the sides are 12 each and the top 46.5, rounded to 47. The vertical sums in
        // these tests count only the top: 820 + 31 = 851.
        return std::optional(FrameThickness{toPhysical(8, scale), toPhysical(31, scale),
                                            toPhysical(8, scale), toPhysical(8, scale)});
    };
}

// The work area is in physical pixels, the expected position in logical ones. For "150 percent", x
// is (2880 - 1920 - 24) / 2 = 468 and 468 / 1.5 = 312; y is 283 / 2 = 141 after truncation and 141
// / 1.5 = 94.
struct CentringCase {
    const char* name;
    PixelRect workArea;
    double scale;
    double expectedX;
    double expectedY;
};

TEST(Placement, CentresMainInThePrimaryWorkAreaWithTruncatingDivision) {
    const CentringCase cases[] = {
        // (1920 - 1280 - 16) / 2 = 312, (1040 - 851) / 2 = 94 (truncated)
        {"full hd", {0, 0, 1920, 1040}, 1.0, 312, 94},
        // A work area lower than the window: the title bar starts above it, nothing clamps.
        {"short work area", {0, 0, 1366, 728}, 1.0, 35, -61},
        // (-121) / 2 truncates toward zero to -60, not -61.
        {"odd negative", {0, 0, 1366, 730}, 1.0, 35, -60},
        // Work area below a top panel: offsets add.
        {"offset work area", {100, 40, 1920, 1040}, 1.0, 412, 134},
        // 150 %: client 1920 x 1230, frame 24 wide, 47 on top.
        {"150 percent",
         {0, 0, 2880, 1560},
         1.5,
         (2880 - 1920 - 24) / 2 / 1.5,
         (1560 - 1277) / 2 / 1.5},
    };
    for (const CentringCase& c : cases) {
        const MonitorInfo monitor{{}, c.workArea, c.workArea, c.scale};
        const Placement placement =
            planPlacement(mainWindow(), std::span(&monitor, 1), 0, exampleFrame());
        // Must stop the test when there is no position, as the next lines dereference it.
        ASSERT_TRUE(placement.position) << c.name;
        EXPECT_DOUBLE_EQ(placement.position->x, c.expectedX) << c.name;
        EXPECT_DOUBLE_EQ(placement.position->y, c.expectedY) << c.name;
        EXPECT_EQ(placement.width, 1280) << c.name;
        EXPECT_EQ(placement.height, 820) << c.name;
        EXPECT_EQ(toPhysical(placement.width, c.scale), toPhysical(1280, c.scale)) << c.name;
    }
}

TEST(Placement, AlwaysUsesThePrimaryMonitorWithoutAConfiguredPosition) {
    const std::vector<MonitorInfo> monitors = {
        {{}, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0},
        {{}, {1920, 0, 2560, 1440}, {1920, 0, 2560, 1400}, 1.0},
    };
    // The third argument is the index of the primary monitor. With 1, x is 1920 + 1264 / 2 = 2552
    // and y is 549 / 2 = 274, so the second monitor's offset is included.
    const Placement placement = planPlacement(mainWindow(), monitors, 1, exampleFrame());
    ASSERT_TRUE(placement.position);
    EXPECT_DOUBLE_EQ(placement.position->x, 1920 + (2560 - 1280 - 16) / 2);
    EXPECT_DOUBLE_EQ(placement.position->y, (1400 - 851) / 2);
}

TEST(Placement, ConfiguredPositionPicksTheMonitorContainingIt) {
    const std::vector<MonitorInfo> monitors = {
        {{}, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0},
        {{}, {1920, 0, 2560, 1440}, {1920, 0, 2560, 1400}, 1.0},
    };
    WindowSettings settings = mainWindow();
    // x = 2000 lies on the second monitor, which spans 1920 to 4479, although the primary is index
    // 0. The configured position only selects the monitor; centring then replaces it with 2552.
    settings.x = 2000;
    settings.y = 10;
    const Placement onSecond = planPlacement(settings, monitors, 0, exampleFrame());
    EXPECT_DOUBLE_EQ(onSecond.position->x, 1920 + (2560 - 1280 - 16) / 2);

    settings.x = -5000; // on no monitor: placement is skipped, the position stays
    const Placement nowhere = planPlacement(settings, monitors, 0, exampleFrame());
    EXPECT_DOUBLE_EQ(nowhere.position->x, -5000);
    EXPECT_DOUBLE_EQ(nowhere.position->y, 10);
}

TEST(Placement, WithoutCentreOrOverflowPreventionNothingMoves) {
    WindowSettings settings; // defaults: 800 x 600, no position
    const MonitorInfo monitor{{}, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0};
    const Placement placement = planPlacement(settings, std::span(&monitor, 1), 0, exampleFrame());
    EXPECT_FALSE(placement.position);
    EXPECT_EQ(placement.width, 800);
    EXPECT_EQ(placement.height, 600);
}

TEST(Placement, FrameFailureAndNoDecorationsCountNoFrame) {
    const MonitorInfo monitor{{}, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0};
    const FrameAtScale failing = [](double) { return std::optional<FrameThickness>(); };
    const Placement failed = planPlacement(mainWindow(), std::span(&monitor, 1), 0, failing);
    // With no frame, x is (1920 - 1280) / 2 = 320 and y is (1040 - 820) / 2 = 110.
    EXPECT_DOUBLE_EQ(failed.position->x, 320);
    EXPECT_DOUBLE_EQ(failed.position->y, 110);

    WindowSettings undecorated = mainWindow();
    undecorated.decorations = false;
    // The frame function works here, yet the numbers match the failing one: without decorations
    // its thickness is not counted.
    const Placement bare = planPlacement(undecorated, std::span(&monitor, 1), 0, exampleFrame());
    EXPECT_DOUBLE_EQ(bare.position->x, 320);
    EXPECT_DOUBLE_EQ(bare.position->y, 110);
}

TEST(Placement, ClampsToConstraintsAndPreventsOverflow) {
    const MonitorInfo monitor{{}, {0, 0, 1366, 768}, {0, 0, 1366, 728}, 1.0};
    WindowSettings small = mainWindow();
    small.width = 200; // below the minimum width of 380
    small.height = 100;
    const Placement clamped = planPlacement(small, std::span(&monitor, 1), 0, exampleFrame());
    EXPECT_EQ(clamped.width, 380);
    EXPECT_EQ(clamped.height, 560);

    WindowSettings guarded = mainWindow();
    // The margin is taken off the work area first: 1366 - 100 = 1266 wide and 728 - 28 = 700 high.
    // Only the height then gives up frame space, leaving 669 for the client, and the outer height
    // of 700 is centred at 14.
    guarded.preventOverflow = OverflowMargin{100, 28};
    const Placement inside = planPlacement(guarded, std::span(&monitor, 1), 0, exampleFrame());
    EXPECT_EQ(inside.width, 1266);      // 1366 - 100
    EXPECT_EQ(inside.height, 700 - 31); // room 700, less the title bar
    EXPECT_DOUBLE_EQ(inside.position->y, (728 - 700) / 2);

    WindowSettings flagOff = mainWindow();
    flagOff.center = false;
    // preventOverflow takes either a margin or a plain flag. A flag of false counts as not set, so
    // with centring off too there is no position.
    flagOff.preventOverflow = false;
    EXPECT_FALSE(planPlacement(flagOff, std::span(&monitor, 1), 0, exampleFrame()).position);
}

} // namespace
} // namespace vimlo
