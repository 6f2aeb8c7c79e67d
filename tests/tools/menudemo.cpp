// Shows the side-bar menu with the program's items, images and caption, for
// looking at it and for the end-to-end test of the menu and the tray icon.
//   menudemo LOGFILE            tray icon; a left click logs "click", a right
//                               click opens the menu
//   menudemo LOGFILE X Y        also opens the menu at X, Y once at start
// The log records each item paint (rectangle, selection, whether the bar of
// the opening was already complete), the menu window's client origin on the
// screen, each executed action, and when the menu has closed. Images and the
// tray icon come from VarazIveviduradu.exe two folders up.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/BarPopupMenu.h"
#include "forms/MainMenu.h"
#include "framework/ActionList.h"
#include "framework/Application.h"
#include "framework/ImageList.h"
#include "framework/Timer.h"
#include "framework/TrayIcon.h"
#include "resources/resource.h"

namespace {

class Log {
public:
    explicit Log(const char* path) : file_(std::fopen(path, "w")) {}
    ~Log()
    {
        if (file_)
            std::fclose(file_);
    }
    void Line(const std::string& text)
    {
        if (!file_)
            return;
        std::fprintf(file_, "%s\n", text.c_str());
        std::fflush(file_);
    }

private:
    FILE* file_;
};

std::string ProductPath()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p(path);
    for (int up = 0; up < 3; ++up)
        p = p.substr(0, p.find_last_of("\\/"));
    return p + "\\VarazIveviduradu.exe";
}

std::string Rect(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
           + std::to_string(r.bottom);
}

// Logs each execution before the action's own handler, if it has one.
void TraceExecutes(const fw::ActionList& actions, Log& log)
{
    for (const auto& action : actions.Actions()) {
        auto inner = action->OnExecute;
        action->OnExecute = [inner, &log, name = action->Name()] {
            log.Line("execute " + name);
            if (inner)
                inner();
        };
    }
}

// Logs each paint around the menu's own draw handler.
void TraceDraws(TBarPopupMenu& menu, Log& log)
{
    for (const auto& item : menu.Items()) {
        auto inner = item->OnAdvancedDrawItem;
        item->OnAdvancedDrawItem = [inner, &menu, &log](fw::MenuItem& sender, HDC dc, const RECT& r,
                                                        fw::OwnerDrawState s) {
            const bool before = menu.BarPainted();
            inner(sender, dc, r, s);
            std::string line = "draw " + sender.Name() + " rect=" + Rect(r) + " selected=" + (s.selected ? "1" : "0")
                               + " barAlreadyPainted=" + (before ? "1" : "0")
                               + " menuHeight=" + std::to_string(menu.MenuHeight());
            if (HWND popup = WindowFromDC(dc)) {
                POINT origin{0, 0};
                ClientToScreen(popup, &origin);
                char cls[64] = "";
                GetClassNameA(popup, cls, sizeof(cls));
                line += " window=" + std::string(cls) + " origin=" + std::to_string(origin.x) + ","
                        + std::to_string(origin.y);
            }
            log.Line(line);
        };
    }
}

// Logs when each opening of the menu has ended, however it was opened.
class TracedMenu : public TBarPopupMenu {
public:
    explicit TracedMenu(Log& log) : log_(log) {}
    void Popup(int X, int Y) override
    {
        TBarPopupMenu::Popup(X, Y);
        log_.Line("closed");
    }

private:
    Log& log_;
};

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    if (__argc < 2)
        return 2;
    Log log(__argv[1]);
    fw::Application app;
    app.Initialize();
    app.SetTitle("Kestu Glimmerhood");

    const HMODULE product = LoadLibraryExA(ProductPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!product) {
        log.Line("cannot load " + ProductPath());
        return 3;
    }
    // The program's actions and menu, with handlers of this tool's own.
    fw::ImageList ImageList1;
    fw::ActionList ActionList1;
    fw::Action* acActive = nullptr;
    MainActionBindings bindings;
    bindings.active = {&acActive, [&acActive] { acActive->SetChecked(!acActive->Checked()); }};
    bindings.exit = {nullptr, [&app] { app.Terminate(); }};
    CreateMainActions(ActionList1, ImageList1, product, bindings);
    TraceExecutes(ActionList1, log);
    log.Line("images " + std::to_string(ImageList1.Count()));

    TracedMenu BarPopupMenu1(log);
    CreateMainMenu(BarPopupMenu1, ActionList1);
    BarPopupMenu1.OnPopup = [&] {
        log.Line("popup");
        TraceDraws(BarPopupMenu1, log);
    };

    fw::TrayIcon RxTrayIcon1;
    RxTrayIcon1.SetIcon(
        fw::IconHandle(static_cast<HICON>(LoadImageA(product, MAKEINTRESOURCEA(IDI_MAINICON), IMAGE_ICON, 16, 16, 0))));
    RxTrayIcon1.SetPopupMenu(&BarPopupMenu1);
    RxTrayIcon1.OnClick = [&](fw::MouseButton, unsigned, int, int) {
        log.Line("click");
        acActive->Execute();
    };
    RxTrayIcon1.SetActive(true);

    fw::Timer start;
    if (__argc >= 4) {
        start.SetInterval(100);
        start.OnTimer = [&] {
            start.SetEnabled(false);
            BarPopupMenu1.Popup(std::atoi(__argv[2]), std::atoi(__argv[3]));
        };
        start.SetEnabled(true);
    }
    log.Line("ready");
    app.Run();
    log.Line("end");
    FreeLibrary(product);
    return 0;
}
