#pragma once
// The window classes this program registers for itself: each one is registered
// on first use and found again on every later call.
#include <windows.h>

namespace fw {

struct WindowClassArgs {
    const char* Name = nullptr;
    WNDPROC Procedure = nullptr;
    UINT Style = 0;
    HBRUSH Background = nullptr;
    HICON Icon = nullptr;
    // The arrow, for windows that show the cursor; none for hidden ones.
    bool ArrowCursor = true;
};

// Registers the class unless this module already has one of that name; returns the name.
const char* RegisterWindowClass(const WindowClassArgs& args);

} // namespace fw
