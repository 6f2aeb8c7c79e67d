#include "framework/WindowClass.h"

#include "framework/Exceptions.h"

namespace fw {

const char* RegisterWindowClass(const WindowClassArgs& args)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    if (GetClassInfoExA(instance, args.Name, &wc))
        return args.Name;
    wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = args.Style;
    wc.lpfnWndProc = args.Procedure;
    wc.hInstance = instance;
    wc.hCursor = args.ArrowCursor ? LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)) : nullptr;
    wc.hbrBackground = args.Background;
    wc.hIcon = args.Icon;
    wc.lpszClassName = args.Name;
    if (!RegisterClassExA(&wc))
        RaiseLastOsError();
    return args.Name;
}

} // namespace fw
