#pragma once
// The benchmark's bare layered window: black, over the work area at alpha 150, with no
// task-bar button, shown and activated; barelayered.exe is this window and a message loop.
#include <windows.h>

inline HWND ShowBareLayeredWindow(HINSTANCE instance, const char* title)
{
    WNDCLASSA wc{};
    if (!GetClassInfoA(instance, "BareLayered", &wc)) {
        wc.lpfnWndProc = &DefWindowProcA;
        wc.hInstance = instance;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = "BareLayered";
        RegisterClassA(&wc);
    }
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    HWND hwnd = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, "BareLayered", title, WS_POPUP, work.left, work.top,
                                work.right - work.left, work.bottom - work.top, nullptr, nullptr, instance, nullptr);
    SetLayeredWindowAttributes(hwnd, 0, 150, LWA_ALPHA);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return hwnd;
}

inline int RunMessageLoop()
{
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}
