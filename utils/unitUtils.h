#pragma once
// Free routines of the program: bringing a window to the foreground and
// reading the caption of the desktop icon under a point.
#include "utils/ForegroundActivation.h"
#include "utils/DesktopHitTest.h"
