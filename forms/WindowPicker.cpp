#include "forms/WindowPicker.h"

#include <string>

#include "utils/WindowPort.h"

std::unique_ptr<TWindowList> WindowList;

namespace {

std::size_t gCreated = 0;
std::size_t gAlive = 0;

// GetWindowTextA and GetClassNameA read at most 79 characters into this.
constexpr int kTextBufferSize = 80;

struct PickContext {
    PickerHost& host;
    WindowPort& ws;
};

bool IsOwnWindow(HWND wnd, PickerHost& host)
{
    // A form that does not exist reports 0, which no enumerated window is.
    return wnd == host.ApplicationWindow() || wnd == host.MainFormWindow() || wnd == host.SecondFormWindow() ||
           wnd == host.OptionFormWindow() || wnd == host.AboutFormWindow() || host.IsFurtherOverlayWindow(wnd);
}

// Untitled tooltip and shadow windows may be left visible by other programs;
// they are hidden so that they do not stay above the overlay.
bool IsStrayPopup(const std::string& title, const std::string& className)
{
    return title.empty() && (className == "tooltips_class32" || className == "SysShadow");
}

// Windows 7 to 11 may hold the desktop's icons in an untitled top-level "WorkerW"
// instead of "Progman" (the untitled WorkerW behind it holds the wallpaper).
bool IsDesktopWindow(const std::string& title, const std::string& className)
{
    return (className == "Progman" && title == "Program Manager") || (className == "WorkerW" && title.empty());
}

bool HasArea(const RECT& r) { return r.right != r.left && r.bottom != r.top; }

// A window disabled by its open modal dialog cannot take the keyboard, and
// bringing it in front would bury the dialog: the dialog stands for it.
HWND ModalPopupOf(HWND wnd, WindowPort& ws)
{
    if (ws.IsWindowEnabled(wnd))
        return wnd;
    const HWND popup = ws.LastActivePopup(wnd);
    if (popup && popup != wnd && ws.IsWindowVisible(popup) && ws.IsWindowEnabled(popup))
        return popup;
    return wnd;
}

} // namespace

THandleClass::THandleClass(HWND AHandle, std::int32_t AShowCmd) : FHandle(AHandle), FShowCmd(AShowCmd)
{
    ++gCreated;
    ++gAlive;
}

THandleClass::~THandleClass() { --gAlive; }

std::size_t THandleClass::CreatedCount() { return gCreated; }
std::size_t THandleClass::AliveCount() { return gAlive; }

void CreateWindowList() { WindowList = std::make_unique<TWindowList>(); }
void DestroyWindowList() { WindowList.reset(); }

bool PtInBounds(const RECT& R, POINT P)
{
    return R.left <= P.x && P.x <= R.right && R.top <= P.y && P.y <= R.bottom;
}

BOOL CALLBACK CollectWindowProc(HWND H, LPARAM param)
{
    auto& context = *reinterpret_cast<PickContext*>(param);
    WindowPort& ws = context.ws;
    // A cloaked window counts as visible but is not on the screen.
    if (!ws.IsWindowVisible(H) || IsOwnWindow(H, context.host) || ws.IsCloaked(H))
        return TRUE;
    const std::string title = ws.WindowText(H, kTextBufferSize);
    const std::string className = ws.ClassName(H, kTextBufferSize);
    if (IsStrayPopup(title, className)) {
        ws.ShowWindow(H, SW_HIDE);
        return TRUE;
    }
    if (IsDesktopWindow(title, className))
        return TRUE;
    const int showCmd = ws.PlacementShowCmd(H);
    // The list is gone when the main form closed during this enumeration.
    if (WindowList)
        WindowList->Add(std::make_unique<THandleClass>(H, showCmd));
    // A click arriving meanwhile starts a nested pick on the same list; no
    // entry is held across this call.
    context.host.ProcessMessages();
    return TRUE;
}

HWND TopWindowAt(POINT P, PickerHost& host, WindowPort& ws)
{
    if (!WindowList)
        return nullptr;
    WindowList->Clear();
    PickContext context{host, ws};
    ws.EnumWindows(&CollectWindowProc, reinterpret_cast<LPARAM>(&context));
    if (!WindowList)
        return nullptr;
    for (std::size_t i = 0; i < WindowList->Count(); ++i) {
        const HWND wnd = (*WindowList)[i].Handle();
        RECT r{};
        // A window destroyed since its enumeration fails here and is passed over.
        if (ws.GetWindowRect(wnd, r) && PtInBounds(r, P))
            return wnd;
    }
    return nullptr;
}

HWND WindowToPick(POINT P, PickerHost& host, WindowPort& ws)
{
    HWND W = TopWindowAt(P, host, ws);
    if (!W)
        return nullptr;
    // A pop-up under the cursor stands for the window that owns it, as long as
    // that owner is under the cursor too.
    for (;;) {
        const HWND Q = ws.GetParent(W);
        if (!Q)
            break;
        RECT r{};
        ws.GetWindowRect(Q, r);
        if (!PtInBounds(r, P) || !HasArea(r))
            break;
        W = Q;
    }
    return ModalPopupOf(W, ws);
}
