#include "framework/WindowClass.h"

#include "framework/Exceptions.h"

namespace fw {

const char* RegisterWindowClass(const WindowClassArgs& args)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    if (GetClassInfoExA(instance, args.name, &wc))
        return args.name;
    wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = args.style;
    wc.lpfnWndProc = args.procedure;
    wc.hInstance = instance;
    wc.hCursor = args.arrowCursor ? LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)) : nullptr;
    wc.hbrBackground = args.background;
    wc.hIcon = args.icon;
    wc.lpszClassName = args.name;
    if (!RegisterClassExA(&wc))
        RaiseLastOsError();
    return args.name;
}

} // namespace fw
