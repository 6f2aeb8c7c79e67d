#pragma once
// The point a mouse message carries in its lParam: two signed 16-bit
// coordinates, negative left of or above the window (the mouse under capture).
#include <windows.h>

namespace fw {

inline POINT MousePoint(LPARAM lParam)
{
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

} // namespace fw
