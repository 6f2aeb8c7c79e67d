#include "framework/Screen.h"

namespace fw::Screen {

namespace {
int gCursor = kCursorDefault;

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(monitor, &info))
        reinterpret_cast<std::vector<MonitorInfo>*>(param)->push_back(
            {info.rcMonitor, info.rcWork, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    return TRUE;
}
} // namespace

RECT WorkArea()
{
    RECT r{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

RECT PrimaryMonitorRect() { return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

std::vector<MonitorInfo> MonitorInfos()
{
    std::vector<MonitorInfo> result;
    EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&result));
    return result;
}

std::vector<RECT> Monitors()
{
    std::vector<RECT> result;
    for (const MonitorInfo& monitor : MonitorInfos())
        result.push_back(monitor.rect);
    return result;
}

int MonitorCount() { return GetSystemMetrics(SM_CMONITORS); }

RECT MonitorRectOf(HWND wnd)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), &info))
        return info.rcMonitor;
    return PrimaryMonitorRect();
}

POINT CursorPos()
{
    POINT p{};
    GetCursorPos(&p);
    return p;
}

HCURSOR CursorHandle(int cursor)
{
    switch (cursor) {
    case kCursorHourGlass:
        return LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    case kCursorHandPoint:
        return LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
    default:
        return LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    }
}

void SetCursor(int cursor)
{
    gCursor = cursor;
    ::SetCursor(CursorHandle(cursor));
}

int Cursor() { return gCursor; }

} // namespace fw::Screen
