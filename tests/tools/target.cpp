// Test-only window for the end-to-end tests: a plain top-level window of a known colour, title
// and place that comes to the foreground, so tests have something to pick, activate and cover.
//
//   target [--title T] [--color RRGGBB] [--rect x,y,w,h] [--class NAME] [--popup] [--topmost]
//          [--owner-title T [--owner-color RRGGBB] [--owner-rect x,y,w,h]]
//          [--alpha A [--fade MS]] [--marker FILE] [--listen NAME] [--tray] [--menu] [--exit-code N]
//          [--count-clicks] [--modal T [--modal-color RRGGBB] [--modal-rect x,y,w,h]]
//          [--refocus-child]
//
// --owner-title makes an owner window first and the target its owned window (with --popup, an
// owned pop-up as dialogs and tool windows are). --marker FILE gets one line per event:
// "started pid=P hwnd=H owner=O" once the window is shown and in front, then "message NAME" for
// each --listen message, "tray EVENT" for tray icon mouse events, "menu ID" when the popup menu
// (opened at start by --menu, or by a right click on the --tray icon) closes, "faded", "closed".
// --count-clicks puts a 120 x 40 push button in the middle of the client area and logs "button N"
// for its N-th click. --modal T opens a dialog titled T, owned by the target, that disables it as a
// modal dialog does and takes the foreground; "started" then ends with " modal=D".
// --refocus-child fills the client area with a child window and gives it the keyboard focus when
// the target is deactivated, as Wine's regedit does (its frame sets the focus to its child at every
// WM_ACTIVATE), and logs "refocused": a SetFocus inside a window that is losing the foreground.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr UINT kTrayMessage = WM_APP + 1;
constexpr UINT kOpenMenu = WM_APP + 2;
constexpr UINT_PTR kFadeTimer = 1;
constexpr int kFadeSteps = 10;

struct Options {
    std::wstring title = L"Target";
    std::wstring className = L"GlimmerTarget";
    COLORREF color = RGB(255, 255, 255);
    RECT rect = {100, 100, 500, 400};
    bool popup = false;
    bool topmost = false;
    std::wstring ownerTitle;
    COLORREF ownerColor = RGB(128, 128, 128);
    RECT ownerRect = {0, 0, 0, 0};
    int alpha = -1;
    int fadeMs = 0;
    std::wstring marker;
    std::wstring listen;
    bool tray = false;
    bool menu = false;
    int exitCode = 0;
    bool countClicks = false;
    bool refocusChild = false;
    std::wstring modalTitle;
    COLORREF modalColor = RGB(192, 192, 192);
    RECT modalRect = {0, 0, 0, 0};
};

constexpr int kButtonId = 100;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 40;

COLORREF ParseColor(const wchar_t* text)
{
    const auto rgb = static_cast<unsigned long>(std::wcstoul(text, nullptr, 16));
    return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

RECT ParseRect(const wchar_t* text)
{
    int x = 0, y = 0, w = 0, h = 0;
    swscanf(text, L"%d,%d,%d,%d", &x, &y, &w, &h);
    return {x, y, x + w, y + h};
}

Options ParseOptions()
{
    Options options;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i) {
        const std::wstring name = argv[i];
        if (name == L"--popup") {
            options.popup = true;
        } else if (name == L"--topmost") {
            options.topmost = true;
        } else if (name == L"--tray") {
            options.tray = true;
        } else if (name == L"--menu") {
            options.menu = true;
        } else if (name == L"--count-clicks") {
            options.countClicks = true;
        } else if (name == L"--refocus-child") {
            options.refocusChild = true;
        } else {
            const wchar_t* value = i + 1 < count ? argv[++i] : L"";
            if (name == L"--title")
                options.title = value;
            else if (name == L"--class")
                options.className = value;
            else if (name == L"--color")
                options.color = ParseColor(value);
            else if (name == L"--rect")
                options.rect = ParseRect(value);
            else if (name == L"--owner-title")
                options.ownerTitle = value;
            else if (name == L"--owner-color")
                options.ownerColor = ParseColor(value);
            else if (name == L"--owner-rect")
                options.ownerRect = ParseRect(value);
            else if (name == L"--alpha")
                options.alpha = _wtoi(value);
            else if (name == L"--fade")
                options.fadeMs = _wtoi(value);
            else if (name == L"--marker")
                options.marker = value;
            else if (name == L"--listen")
                options.listen = value;
            else if (name == L"--exit-code")
                options.exitCode = _wtoi(value);
            else if (name == L"--modal")
                options.modalTitle = value;
            else if (name == L"--modal-color")
                options.modalColor = ParseColor(value);
            else if (name == L"--modal-rect")
                options.modalRect = ParseRect(value);
        }
    }
    LocalFree(argv);
    if (IsRectEmpty(&options.ownerRect))
        options.ownerRect = options.rect;
    if (IsRectEmpty(&options.modalRect))
        options.modalRect = {options.rect.left + 40, options.rect.top + 40, options.rect.left + 280,
                             options.rect.top + 200};
    return options;
}

class Target {
public:
    explicit Target(Options options) : options_(std::move(options)) {}
    ~Target()
    {
        if (menu_)
            DestroyMenu(menu_);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    int Run(HINSTANCE instance);

private:
    Options options_;
    HWND owner_ = nullptr;
    HWND window_ = nullptr;
    HWND modal_ = nullptr;
    HWND child_ = nullptr;
    HMENU menu_ = nullptr;
    int buttonClicks_ = 0;
    UINT listenMessage_ = 0;
    int fadeStep_ = 0;
    const wchar_t* ownerDrawnText_ = L"Third";

    void Log(const std::wstring& line) const;
    HWND Create(HINSTANCE instance, const std::wstring& title, const RECT& rect, DWORD style, HWND owner,
                COLORREF color, bool layered);
    void BuildMenu();
    void OpenMenu();
    void AddTrayIcon();
    void FadeStep();
    LRESULT Handle(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
};

void Target::Log(const std::wstring& line) const
{
    if (options_.marker.empty())
        return;
    HANDLE file = CreateFileW(options_.marker.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::wstring wide = line + L"\n";
    char buffer[1024];
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), buffer, sizeof buffer,
                                         nullptr, nullptr);
    DWORD written = 0;
    WriteFile(file, buffer, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
}

HWND Target::Create(HINSTANCE instance, const std::wstring& title, const RECT& rect, DWORD style, HWND owner,
                    COLORREF color, bool layered)
{
    const DWORD exstyle = (options_.topmost ? WS_EX_TOPMOST : 0) | (layered ? WS_EX_LAYERED : 0);
    // Shown only once its colour is set: the first erase must paint that colour.
    HWND hwnd =
        CreateWindowExW(exstyle, options_.className.c_str(), title.c_str(), style & ~WS_VISIBLE, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, instance, this);
    SetPropW(hwnd, L"TargetColor", reinterpret_cast<HANDLE>(static_cast<uintptr_t>(color)));
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

void Target::BuildMenu()
{
    menu_ = CreatePopupMenu();
    AppendMenuW(menu_, MF_STRING, 1, L"First");
    AppendMenuW(menu_, MF_STRING, 2, L"Second");
    AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
    // Owner-drawn and with a string, as menus drawn by their program often are.
    MENUITEMINFOW item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_DATA;
    item.fType = MFT_OWNERDRAW;
    item.wID = 3;
    item.dwTypeData = const_cast<wchar_t*>(ownerDrawnText_);
    item.dwItemData = reinterpret_cast<ULONG_PTR>(ownerDrawnText_);
    InsertMenuItemW(menu_, 3, TRUE, &item);
}

void Target::OpenMenu()
{
    POINT at;
    GetCursorPos(&at);
    if (options_.menu && !options_.tray) {
        RECT rect;
        GetWindowRect(window_, &rect);
        at = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // The window must be in front for the menu to close when the user clicks elsewhere.
    SetForegroundWindow(window_);
    const auto id =
        static_cast<UINT>(TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
    PostMessageW(window_, WM_NULL, 0, 0);
    Log(L"menu " + std::to_wstring(id));
}

void Target::AddTrayIcon()
{
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    wcsncpy(data.szTip, options_.title.c_str(), 63);
    Shell_NotifyIconW(NIM_ADD, &data);
}

void Target::FadeStep()
{
    ++fadeStep_;
    const int alpha = 255 - (255 - options_.alpha) * fadeStep_ / kFadeSteps;
    SetLayeredWindowAttributes(window_, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
    if (fadeStep_ >= kFadeSteps) {
        KillTimer(window_, kFadeTimer);
        Log(L"faded");
    }
}

LRESULT Target::Handle(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (listenMessage_ != 0 && msg == listenMessage_) {
        Log(L"message " + options_.listen);
        return 0;
    }
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush =
            CreateSolidBrush(static_cast<COLORREF>(reinterpret_cast<uintptr_t>(GetPropW(hwnd, L"TargetColor"))));
        FillRect(reinterpret_cast<HDC>(wparam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    case kTrayMessage: {
        const UINT event = static_cast<UINT>(lparam);
        const wchar_t* name = event == WM_LBUTTONDOWN     ? L"lbuttondown"
                              : event == WM_LBUTTONUP     ? L"lbuttonup"
                              : event == WM_LBUTTONDBLCLK ? L"lbuttondblclk"
                              : event == WM_RBUTTONDOWN   ? L"rbuttondown"
                              : event == WM_RBUTTONUP     ? L"rbuttonup"
                                                          : nullptr;
        if (name)
            Log(std::wstring(L"tray ") + name);
        if (event == WM_RBUTTONUP)
            OpenMenu();
        return 0;
    }
    case kOpenMenu:
        OpenMenu();
        return 0;
    case WM_ACTIVATE:
        // An activation leaves the focus with the window itself (DefWindowProc); the deactivation
        // moves it to the child, a real change of the focus, while the window loses the foreground.
        if (hwnd == window_ && child_ && LOWORD(wparam) == WA_INACTIVE) {
            SetFocus(child_);
            Log(L"refocused");
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wparam, lparam);
    case WM_COMMAND:
        if (LOWORD(wparam) == kButtonId && HIWORD(wparam) == BN_CLICKED) {
            Log(L"button " + std::to_wstring(++buttonClicks_));
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wparam, lparam);
    case WM_TIMER:
        if (wparam == kFadeTimer)
            FadeStep();
        return 0;
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
        measure->itemWidth = 80;
        measure->itemHeight = 20;
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        RECT rect = draw->rcItem;
        const bool selected = draw->itemState & ODS_SELECTED;
        FillRect(draw->hDC, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
        SetBkMode(draw->hDC, TRANSPARENT);
        rect.left += 4;
        DrawTextW(draw->hDC, reinterpret_cast<const wchar_t*>(draw->itemData), -1, &rect, DT_SINGLELINE | DT_VCENTER);
        return TRUE;
    }
    case WM_DESTROY:
        if (hwnd == window_) {
            if (options_.tray) {
                NOTIFYICONDATAW data = {};
                data.cbSize = sizeof data;
                data.hWnd = window_;
                data.uID = 1;
                Shell_NotifyIconW(NIM_DELETE, &data);
            }
            Log(L"closed");
            PostQuitMessage(options_.exitCode);
        }
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wparam, lparam);
    }
}

LRESULT CALLBACK Target::Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
    auto* self = reinterpret_cast<Target*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->Handle(hwnd, msg, wparam, lparam) : DefWindowProcW(hwnd, msg, wparam, lparam);
}

int Target::Run(HINSTANCE instance)
{
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = options_.className.c_str();
    RegisterClassW(&wc);
    if (!options_.listen.empty())
        listenMessage_ = RegisterWindowMessageW(options_.listen.c_str());

    if (!options_.ownerTitle.empty())
        owner_ = Create(instance, options_.ownerTitle, options_.ownerRect, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr,
                        options_.ownerColor, false);
    const DWORD style = options_.popup ? WS_POPUP : WS_OVERLAPPEDWINDOW;
    window_ = Create(instance, options_.title, options_.rect, style, owner_, options_.color, options_.alpha >= 0);
    if (options_.alpha >= 0)
        SetLayeredWindowAttributes(window_, 0, static_cast<BYTE>(options_.fadeMs > 0 ? 255 : options_.alpha),
                                   LWA_ALPHA);
    if (options_.countClicks) {
        RECT client;
        GetClientRect(window_, &client);
        CreateWindowExW(0, L"BUTTON", L"Count", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                        (client.right - kButtonWidth) / 2, (client.bottom - kButtonHeight) / 2, kButtonWidth,
                        kButtonHeight, window_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kButtonId)), instance,
                        nullptr);
    }
    if (options_.refocusChild) {
        RECT client;
        GetClientRect(window_, &client);
        // Of the target's own class, so it paints the same colour.
        child_ = CreateWindowExW(0, options_.className.c_str(), nullptr, WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                 client.bottom, window_, nullptr, instance, this);
        SetPropW(child_, L"TargetColor", reinterpret_cast<HANDLE>(static_cast<uintptr_t>(options_.color)));
    }
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    if (!options_.modalTitle.empty()) {
        // What a modal dialog does to its owner, without a nested loop of its own.
        modal_ = Create(instance, options_.modalTitle, options_.modalRect, WS_POPUP | WS_CAPTION | WS_VISIBLE, window_,
                        options_.modalColor, false);
        EnableWindow(window_, FALSE);
        SetForegroundWindow(modal_);
    }
    if (options_.tray)
        AddTrayIcon();
    if (options_.fadeMs > 0 && options_.alpha >= 0)
        SetTimer(window_, kFadeTimer, static_cast<UINT>(options_.fadeMs / kFadeSteps), nullptr);
    if (options_.tray || options_.menu)
        BuildMenu();
    Log(L"started pid=" + std::to_wstring(GetCurrentProcessId()) + L" hwnd="
        + std::to_wstring(reinterpret_cast<uintptr_t>(window_)) + L" owner="
        + std::to_wstring(reinterpret_cast<uintptr_t>(owner_))
        + (modal_ ? L" modal=" + std::to_wstring(reinterpret_cast<uintptr_t>(modal_)) : std::wstring()));
    if (options_.menu)
        PostMessageW(window_, kOpenMenu, 0, 0);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    Target target(ParseOptions());
    return target.Run(instance);
}
