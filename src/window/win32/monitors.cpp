/*
 * Builds a MonitorList by passing it through EnumDisplayMonitors' LPARAM to the addMonitor
 * callback, which appends one entry per readable monitor. Scale factors come from the per-monitor
 * DPI, or from the system DPI where that query is unavailable or fails.
 */
#include "window/win32/monitors.h"

#include <string>
#include <string_view>

#include "platform/win32/system_function.h"
#include "platform/win32/wide_text.h"

namespace vimlo {
namespace {

// MDT_EFFECTIVE_DPI of shcore's MONITOR_DPI_TYPE.
constexpr int effectiveDpi = 0;
constexpr double baseDpi = 96.0;

using GetDpiForMonitorFunction = HRESULT WINAPI(HMONITOR, int, UINT*, UINT*);

// A RECT's right and bottom edges are exclusive, so plain differences give the size: {1920, 0,
// 3840, 1080} becomes {1920, 0, 1920, 1080}.
PixelRect toPixelRect(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) noexcept {
    auto& list = *reinterpret_cast<MonitorList*>(data);
    MONITORINFOEXW info{};
    // The size of the EX structure is what tells the system to fill in szDevice too.
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) {
        // TRUE continues the enumeration, so one unreadable monitor is left out without losing the
        // rest.
        return TRUE;
    }
    if (info.dwFlags & MONITORINFOF_PRIMARY) {
        // Taken before the push_back, so it is the index this monitor is about to get, with
        // skipped monitors not counted.
        list.primary = list.monitors.size();
    }
    const std::wstring_view device(info.szDevice);
    list.monitors.push_back(
        {device.empty() ? std::nullopt : std::optional<std::string>(narrow(device)),
         toPixelRect(info.rcMonitor), toPixelRect(info.rcWork), monitorScaleFactor(monitor)});
    return TRUE;
}

} // namespace

double monitorScaleFactor(HMONITOR monitor) {
    static auto* getDpi =
        systemFunction<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (getDpi != nullptr && SUCCEEDED(getDpi(monitor, effectiveDpi, &dpiX, &dpiY)) && dpiX > 0) {
        // 144 DPI gives 1.5.
        return dpiX / baseDpi;
    }
    // Before Windows 8.1 every monitor has the system DPI.
    const HDC screen = GetDC(nullptr);
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return systemDpi > 0 ? systemDpi / baseDpi : 1.0;
}

MonitorList enumerateMonitors() {
    MonitorList list;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&list));
    return list;
}

} // namespace vimlo
