// Benchmark baseline: a Win32 program with one black layered window over the work area at
// alpha 150, titled "Bare Layered", and a message loop; nothing else.
#include <windows.h>

#include "BareLayeredWindow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    ShowBareLayeredWindow(instance, "Bare Layered");
    return RunMessageLoop();
}
