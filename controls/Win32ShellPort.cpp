#include "controls/ShellPort.h"

#include <shellapi.h>

namespace {
class Win32ShellPort : public ShellPort {
public:
    void OpenUrl(HWND parent, const std::string& url, int showCmd) override
    {
        ShellExecuteA(parent, "open", url.c_str(), nullptr, nullptr, showCmd);
    }
};
} // namespace

ShellPort& SystemShellPort()
{
    static Win32ShellPort shell;
    return shell;
}
