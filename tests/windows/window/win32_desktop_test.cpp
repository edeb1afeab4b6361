// The desktop as pages see it, against the X screen Wine runs on. Run with
// --screen=WIDTHxHEIGHT (the X screen's size) and --scale=FACTOR (the prefix's DPI / 96).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "window/win32/dpi_awareness.h"
#include "window/win32/monitors.h"
#include "window/win32/win32_desktop.h"

namespace vimlo {
namespace {

int screenWidth = 0;
int screenHeight = 0;
double expectedScale = 0;

TEST(Win32Desktop, ThePrimaryMonitorIsTheWholeScreenInPhysicalPixels) {
    ASSERT_GT(screenWidth, 0) << "run with --screen=WIDTHxHEIGHT";
    const Win32Desktop desktop;
    const std::vector<MonitorInfo> monitors = desktop.monitors();
    const std::optional<std::size_t> primary = desktop.primaryMonitor();
    ASSERT_TRUE(primary);
    ASSERT_LT(*primary, monitors.size());
    const MonitorInfo& monitor = monitors[*primary];

    EXPECT_EQ(monitor.bounds, (PixelRect{0, 0, screenWidth, screenHeight}));
    EXPECT_DOUBLE_EQ(monitor.scaleFactor, expectedScale);
    ASSERT_TRUE(monitor.name);
    EXPECT_TRUE(monitor.name->starts_with("\\\\.\\DISPLAY")) << *monitor.name;

    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(monitor.workArea,
              (PixelRect{work.left, work.top, work.right - work.left, work.bottom - work.top}));
    EXPECT_GT(monitor.workArea.width, 0);
    EXPECT_LE(monitor.workArea.width, monitor.bounds.width);
    EXPECT_LE(monitor.workArea.height, monitor.bounds.height);
}

// Placement once took the monitor at the origin for the primary one; the flag the desktop
// reports must name that same monitor.
TEST(Win32Desktop, ThePrimaryMonitorIsTheOneAtTheOrigin) {
    const MonitorList list = enumerateMonitors();
    ASSERT_TRUE(list.primary);
    EXPECT_EQ(list.primary, monitorAt(list.monitors, {0, 0}));
    MONITORINFO atOrigin{};
    atOrigin.cbSize = sizeof(atOrigin);
    ASSERT_TRUE(
        GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &atOrigin));
    const RECT& r = atOrigin.rcMonitor;
    EXPECT_EQ(list.monitors[*list.primary].bounds,
              (PixelRect{r.left, r.top, r.right - r.left, r.bottom - r.top}));
}

TEST(Win32Desktop, TheCursorPositionIsPhysical) {
    ASSERT_GT(screenWidth, 0) << "run with --screen=WIDTHxHEIGHT";
    const Win32Desktop desktop;
    const std::pair<int, int> points[] = {
        {0, 0}, {123, 45}, {screenWidth - 1, screenHeight - 1}, {screenWidth / 2, 7}};
    for (const auto& [x, y] : points) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        ASSERT_TRUE(SetCursorPos(x, y));
        const PhysicalPosition at = desktop.cursorPosition();
        EXPECT_EQ(at.x, x);
        EXPECT_EQ(at.y, y);
    }
}

} // namespace
} // namespace vimlo

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("--screen=")) {
            const std::string size = argument.substr(9);
            vimlo::screenWidth = std::stoi(size);
            vimlo::screenHeight = std::stoi(size.substr(size.find('x') + 1));
        } else if (argument.starts_with("--scale=")) {
            vimlo::expectedScale = std::stod(argument.substr(8));
        }
    }
    // As the program does before its first window: the desktop is read in physical pixels.
    vimlo::declarePerMonitorDpiAwareness();
    return RUN_ALL_TESTS();
}
