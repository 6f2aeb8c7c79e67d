#pragma once
// The window classes this program registers for itself: each one is registered
// on first use and found again on every later call.
#include <windows.h>

namespace fw {

struct WindowClassArgs {
    const char* name = nullptr;
    WNDPROC procedure = nullptr;
    UINT style = 0;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
    // The arrow, for windows that show the cursor; none for hidden ones.
    bool arrowCursor = true;
};

// Registers the class unless this module already has one of that name; returns the name.
const char* RegisterWindowClass(const WindowClassArgs& args);

} // namespace fw
