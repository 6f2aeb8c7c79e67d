// Program entry: one instance per logon session, then the overlay's message loop.
#include <windows.h>

#include <memory>

#include "app/PrevInstance.h"
#include "app/resource.h"
#include "forms/frmMain.h"
#include "framework/Application.h"

namespace {
std::string LoadInstanceName()
{
    char buffer[256] = {};
    const int length = LoadStringA(GetModuleHandleA(nullptr), IDS_INSTANCENAME, buffer, sizeof(buffer));
    return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}
} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    SetInstanceName(LoadInstanceName());
    if (PrevInstanceExists())
        return 0;

    fw::Application app;
    try {
        app.Initialize();
        app.SetTitle("Kestu Glimmerhood");
        CreateMainForm();
        app.Run();
    } catch (...) {
        app.HandleException();
    }
    app.DestroyMainForm();
    return 0;
}
