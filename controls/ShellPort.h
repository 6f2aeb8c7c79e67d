#pragma once
// The one shell call the link controls make, behind a port so tests can record it.
#include <windows.h>

#include <string>

class ShellPort {
public:
    virtual ~ShellPort() = default;
    // Opens the address with the "open" verb; the result is not examined.
    virtual void OpenUrl(HWND parent, const std::string& url) = 0;
};

// ShellExecuteA(parent, "open", url, no parameters, no directory, SW_SHOW).
ShellPort& SystemShellPort();
