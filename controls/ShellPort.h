#pragma once
// The one shell call that opens a web address (the link controls' and the
// main form's web pages), behind a port so tests can record it.
#include <windows.h>

#include <string>

class ShellPort {
public:
    virtual ~ShellPort() = default;
    // Opens the address with the "open" verb and the show command (SW_SHOW,
    // SW_SHOWNORMAL); the result is not examined.
    virtual void OpenUrl(HWND parent, const std::string& url, int showCmd) = 0;
};

// ShellExecuteA(parent, "open", url, no parameters, no directory, showCmd).
ShellPort& SystemShellPort();
