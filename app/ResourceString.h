#pragma once
// Reads a string resource with kernel32 alone. The single-instance check runs
// before anything else, and a second instance ends right after it; LoadStringA
// would load user32 and gdi32 first, which costs that instance most of its time.
#include <windows.h>

#include <string>

// The string with this id in the module's string table, converted to the ANSI
// code page as LoadStringA does; empty when there is none.
std::string LoadResourceString(HMODULE module, unsigned id);
