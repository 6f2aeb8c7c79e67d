#include "framework/TrayIcon.h"

#include <shellapi.h>

#include "framework/PopupMenu.h"

namespace fw {

namespace {
constexpr const char* kTrayClass = "TTrayIconWindow";
constexpr UINT kIconId = 1;

unsigned CurrentShift()
{
    unsigned shift = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        shift |= kShiftKey;
    if (GetKeyState(VK_MENU) < 0)
        shift |= kAltKey;
    if (GetKeyState(VK_CONTROL) < 0)
        shift |= kCtrlKey;
    return shift;
}
} // namespace

TrayIcon::TrayIcon() = default;

TrayIcon::~TrayIcon()
{
    if (added_)
        Notify(NIM_DELETE);
    DestroyWindowHandle();
}

HWND TrayIcon::EnsureWindow()
{
    if (!HandleAllocated()) {
        RegisterClassOnce(kTrayClass, 0);
        CreateWindowHandle(WS_EX_TOOLWINDOW, kTrayClass, {}, WS_POPUP, 0, 0, 0, 0, nullptr);
    }
    return Hwnd();
}

bool TrayIcon::Notify(DWORD command)
{
    NOTIFYICONDATAA data{};
    // The first layout of the structure: every shell since Windows 95 takes it.
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = EnsureWindow();
    data.uID = kIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = icon_.Get();
    lstrcpynA(data.szTip, hint_.c_str(), 64);
    return Shell_NotifyIconA(command, &data) != FALSE;
}

void TrayIcon::SetIcon(IconHandle icon)
{
    icon_ = std::move(icon);
    if (added_)
        Notify(NIM_MODIFY);
}

void TrayIcon::SetHint(const std::string& hint)
{
    hint_ = hint;
    if (added_)
        Notify(NIM_MODIFY);
}

void TrayIcon::SetActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    if (active) {
        added_ = Notify(NIM_ADD);
    } else if (added_) {
        Notify(NIM_DELETE);
        added_ = false;
    }
}

TrayMouseMessage TrayIcon::ToTrayMouseMessage(UINT msg)
{
    switch (msg) {
    case WM_LBUTTONDOWN: return TrayMouseMessage::LeftDown;
    case WM_LBUTTONUP: return TrayMouseMessage::LeftUp;
    case WM_LBUTTONDBLCLK: return TrayMouseMessage::LeftDoubleClick;
    case WM_RBUTTONDOWN: return TrayMouseMessage::RightDown;
    case WM_RBUTTONUP: return TrayMouseMessage::RightUp;
    case WM_RBUTTONDBLCLK: return TrayMouseMessage::RightDoubleClick;
    case WM_MBUTTONDOWN: return TrayMouseMessage::MiddleDown;
    case WM_MBUTTONUP: return TrayMouseMessage::MiddleUp;
    case WM_MBUTTONDBLCLK: return TrayMouseMessage::MiddleDoubleClick;
    case WM_MOUSEMOVE: return TrayMouseMessage::Move;
    default: return TrayMouseMessage::Other;
    }
}

void TrayIcon::React(TrayReaction reaction)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    switch (reaction) {
    case TrayReaction::Click:
        if (OnClick)
            OnClick(MouseButton::Left, CurrentShift(), cursor.x, cursor.y);
        break;
    case TrayReaction::DoubleClick:
        if (OnDblClick)
            OnDblClick();
        if (popupMenu_) {
            if (MenuItem* item = popupMenu_->DefaultItem())
                item->Click();
        }
        break;
    case TrayReaction::OpenMenu:
        if (popupMenu_)
            popupMenu_->Popup(cursor.x, cursor.y);
        break;
    case TrayReaction::None:
        break;
    }
}

LRESULT TrayIcon::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kCallbackMessage) {
        if (wParam == kIconId)
            React(router_.Handle(ToTrayMouseMessage(static_cast<UINT>(lParam))));
        return 0;
    }
    return CallDefault(msg, wParam, lParam);
}

} // namespace fw
