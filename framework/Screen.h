#pragma once
// Screen and monitor geometry, the cursor position and the application-wide cursor.
#include <windows.h>

#include <vector>

namespace fw {

constexpr int kCursorDefault = 0;
constexpr int kCursorHourGlass = -11;
constexpr int kCursorHandPoint = -21;

namespace Screen {

// The work area of the primary monitor: the desktop less the task bar and docked bars.
RECT WorkArea();
RECT PrimaryMonitorRect();
// Full rectangles of the display monitors, in the system's enumeration order.
std::vector<RECT> Monitors();
struct MonitorInfo {
    RECT rect;
    RECT work;
    bool primary;
};
// The same monitors, each with its work area and whether it is the primary one.
std::vector<MonitorInfo> MonitorInfos();
int MonitorCount();
RECT MonitorRectOf(HWND wnd);
POINT CursorPos();

// The application-wide cursor shown over every form while it is not the default.
void SetCursor(int cursor);
int Cursor();
HCURSOR CursorHandle(int cursor);

} // namespace Screen
} // namespace fw
