#include "framework/WindowSubclass.h"

#include "framework/Exceptions.h"

namespace fw {

WindowSubclass::WindowSubclass(HWND wnd, WNDPROC proc, const char* prevProp) : proc_(proc), prevProp_(prevProp)
{
    // The property is set first: a message can arrive as soon as the new
    // procedure is in place.
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(wnd, GWLP_WNDPROC));
    if (!current || !SetPropA(wnd, prevProp, reinterpret_cast<HANDLE>(current)))
        RaiseLastOsError();
    SetLastError(0);
    const auto previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
    if (!previous && GetLastError() != 0) {
        RemovePropA(wnd, prevProp);
        RaiseLastOsError();
    }
    // What SetWindowLongPtrA hands back can differ from what GetWindowLongPtrA
    // read (a thunk for a Unicode procedure); it is the one to call.
    SetPropA(wnd, prevProp, reinterpret_cast<HANDLE>(previous));
    wnd_ = wnd;
}

void WindowSubclass::Remove()
{
    const HWND wnd = wnd_;
    wnd_ = nullptr;
    if (!wnd || !IsWindow(wnd))
        return;
    const HANDLE previous = GetPropA(wnd, prevProp_);
    if (!previous)
        return;
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(wnd, GWLP_WNDPROC)) != proc_)
        return;
    SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropA(wnd, prevProp_);
}

LRESULT WindowSubclass::CallPrevious(const char* prevProp, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto previous = reinterpret_cast<WNDPROC>(GetPropA(wnd, prevProp));
    const LRESULT result =
        previous ? CallWindowProcA(previous, wnd, msg, wParam, lParam) : DefWindowProcA(wnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY)
        RemovePropA(wnd, prevProp);
    return result;
}

} // namespace fw
