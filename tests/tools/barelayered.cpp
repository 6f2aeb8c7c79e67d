// Benchmark baseline: a Win32 program with one black layered window over the work area at
// alpha 150, titled "Bare Layered", and a message loop; nothing else.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "BareLayered";
    RegisterClassA(&wc);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    HWND hwnd = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, "BareLayered", "Bare Layered", WS_POPUP, work.left,
                                work.top, work.right - work.left, work.bottom - work.top, nullptr, nullptr, instance,
                                nullptr);
    SetLayeredWindowAttributes(hwnd, 0, 150, LWA_ALPHA);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}
