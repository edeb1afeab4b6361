#include "window/win32/win32_desktop.h"

#include <windows.h>

#include "platform/win32/wide_text.h"
#include "window/win32/monitors.h"

namespace vimlo {
namespace {

PixelRect toPixelRect(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

struct Enumeration {
    std::vector<MonitorInfo> monitors;
    std::optional<std::size_t> primary;
};

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) noexcept {
    auto& enumeration = *reinterpret_cast<Enumeration*>(data);
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) {
        return TRUE;
    }
    if (info.dwFlags & MONITORINFOF_PRIMARY) {
        enumeration.primary = enumeration.monitors.size();
    }
    const std::wstring_view device(info.szDevice);
    enumeration.monitors.push_back(
        {device.empty() ? std::nullopt : std::optional<std::string>(narrow(device)),
         toPixelRect(info.rcMonitor), toPixelRect(info.rcWork), monitorScaleFactor(monitor)});
    return TRUE;
}

Enumeration enumerate() {
    Enumeration enumeration;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&enumeration));
    return enumeration;
}

} // namespace

std::vector<MonitorInfo> Win32Desktop::monitors() const {
    return enumerate().monitors;
}

std::optional<std::size_t> Win32Desktop::primaryMonitor() const {
    return enumerate().primary;
}

PhysicalPosition Win32Desktop::cursorPosition() const {
    POINT point{};
    if (!GetCursorPos(&point)) {
        return {};
    }
    return {point.x, point.y};
}

} // namespace vimlo
