#include "window/win32/monitors.h"

#include "platform/win32/system_function.h"

namespace vimlo {
namespace {

// MDT_EFFECTIVE_DPI of shcore's MONITOR_DPI_TYPE.
constexpr int effectiveDpi = 0;
constexpr double baseDpi = 96.0;

using GetDpiForMonitorFunction = HRESULT WINAPI(HMONITOR, int, UINT*, UINT*);

PixelRect toPixelRect(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

struct Enumeration {
    std::vector<HMONITOR> handles;
    MonitorList list;
};

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) noexcept {
    auto& enumeration = *reinterpret_cast<Enumeration*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info)) {
        enumeration.handles.push_back(monitor);
        enumeration.list.monitors.push_back(
            {toPixelRect(info.rcMonitor), toPixelRect(info.rcWork), monitorScaleFactor(monitor)});
    }
    return TRUE;
}

} // namespace

double monitorScaleFactor(HMONITOR monitor) {
    static auto* getDpi =
        systemFunction<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (getDpi != nullptr && SUCCEEDED(getDpi(monitor, effectiveDpi, &dpiX, &dpiY)) && dpiX > 0) {
        return dpiX / baseDpi;
    }
    // Before Windows 8.1 every monitor has the system DPI.
    const HDC screen = GetDC(nullptr);
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return systemDpi > 0 ? systemDpi / baseDpi : 1.0;
}

MonitorList enumerateMonitors() {
    Enumeration enumeration;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&enumeration));
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    for (std::size_t i = 0; i < enumeration.handles.size(); ++i) {
        if (enumeration.handles[i] == primary) {
            enumeration.list.primaryIndex = i;
        }
    }
    return enumeration.list;
}

} // namespace vimlo
