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

TEST(Win32Desktop, MonitorsComeInTheOrderPlacementUses) {
    const std::vector<MonitorInfo> monitors = Win32Desktop().monitors();
    const MonitorList placement = enumerateMonitors();
    ASSERT_EQ(monitors.size(), placement.monitors.size());
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        EXPECT_EQ(monitors[i].bounds, placement.monitors[i].bounds);
        EXPECT_EQ(monitors[i].workArea, placement.monitors[i].workArea);
        EXPECT_DOUBLE_EQ(monitors[i].scaleFactor, placement.monitors[i].scaleFactor);
    }
    EXPECT_EQ(Win32Desktop().primaryMonitor(), placement.primaryIndex);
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
