#pragma once
// Bringing a window of any process to the foreground despite the system's
// foreground lock, in up to three stages: a synthesized click, an input
// attachment to the foreground thread, and the lock time-out set to zero.
#include <windows.h>

#include "utils/WindowPort.h"

// True when Wnd is the foreground window when the call ends.
bool ActivateWindow(HWND Wnd, WindowPort& ws = SystemWindowPort());

// The second and third stages; each returns at once when Wnd is already in front.
bool ActivateViaAttach(HWND Wnd, WindowPort& ws);
bool ActivateViaLockTimeout(HWND Wnd, WindowPort& ws);
