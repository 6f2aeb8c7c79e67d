#include "framework/PopupMenu.h"

#include <algorithm>

#include "framework/Exceptions.h"

namespace fw {

namespace {
constexpr const char* kOwnerClass = "TPopupList";
// Posted to the owner and taken straight back, so that the thread's message time is now.
constexpr UINT kRefreshTime = WM_APP + 0x51;
// Long enough for Wine's X11 driver to read the events the shown owner causes.
constexpr DWORD kSettleMs = 50;

// The owner shown as one pixel under the menu's corner while the menu is open. A hidden owner
// takes the foreground on Windows, but under Wine a hidden window has no X window that X could
// give the keyboard to, and the keys would stay with the window clicked last (the tray).
class ShownOwner {
public:
    ShownOwner(HWND owner, int x, int y) : owner_(owner)
    {
        SetWindowPos(owner_, HWND_TOPMOST, x, y, 1, 1, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    ~ShownOwner()
    {
        SetWindowPos(owner_, nullptr, 0, 0, 0, 0,
                     SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    }
    ShownOwner(const ShownOwner&) = delete;
    ShownOwner& operator=(const ShownOwner&) = delete;

private:
    HWND owner_;
};

// Makes the owner the foreground window, so that the menu closes when the user clicks elsewhere
// and takes the keys. Wine asks X for the keyboard with the thread's last message time, taken
// from the X clock as this process last saw it; a stale time (the tray's notification is sent,
// not posted, and leaves it old) loses against the click that gave the tray the keyboard. The
// events of the newly shown owner bring the clock up to date, and a message posted and taken
// back makes the message time now. On Windows this costs a few milliseconds and changes nothing.
void TakeForeground(HWND owner)
{
    const DWORD start = GetTickCount();
    MSG msg{};
    for (DWORD waited = 0; waited < kSettleMs; waited = GetTickCount() - start) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kSettleMs - waited, QS_ALLINPUT);
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    PostMessageA(owner, kRefreshTime, 0, 0);
    PeekMessageA(&msg, owner, kRefreshTime, kRefreshTime, PM_REMOVE);
    SetForegroundWindow(owner);
}
} // namespace

PopupMenu::PopupMenu() = default;

PopupMenu::~PopupMenu()
{
    DestroyWindowHandle();
    items_.clear();
}

MenuItem& PopupMenu::Add(const std::string& name, const std::string& caption)
{
    items_.push_back(std::make_unique<MenuItem>(*this, name, nextCommand_++));
    items_.back()->SetCaption(caption);
    return *items_.back();
}

MenuItem& PopupMenu::AddAction(const std::string& name, Action& action)
{
    MenuItem& item = Add(name);
    item.SetAction(&action);
    return item;
}

MenuItem* PopupMenu::FindItem(UINT command) const
{
    for (const auto& item : items_) {
        if (item->Command() == command)
            return item.get();
    }
    return nullptr;
}

MenuItem* PopupMenu::FindItem(const std::string& name) const
{
    for (const auto& item : items_) {
        if (item->Name() == name)
            return item.get();
    }
    return nullptr;
}

MenuItem* PopupMenu::DefaultItem() const
{
    for (const auto& item : items_) {
        if (item->Default() && item->Visible())
            return item.get();
    }
    return nullptr;
}

void PopupMenu::SetImages(ImageList* images)
{
    images_ = images;
    painter_.SetImages(images);
}

HWND PopupMenu::OwnerWindow()
{
    if (!HandleAllocated()) {
        RegisterClassOnce(kOwnerClass, 0);
        // Shown only under the open menu, never activated by the user; a tool window keeps it
        // off the task bar.
        CreateWindowHandle(WS_EX_TOOLWINDOW, kOwnerClass, {}, WS_POPUP, 0, 0, 0, 0, nullptr);
    }
    return Hwnd();
}

void PopupMenu::BuildMenu()
{
    menu_.Reset(CreatePopupMenu());
    if (!menu_)
        RaiseLastOsError();
    UINT position = 0;
    for (const auto& item : items_) {
        if (!item->Visible())
            continue;
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
        info.wID = item->Command();
        info.dwItemData = reinterpret_cast<ULONG_PTR>(item.get());
        info.fState = (item->Checked() ? MFS_CHECKED : 0u) | (item->Enabled() ? 0u : MFS_GRAYED)
                      | (item->Default() ? MFS_DEFAULT : 0u);
        if (item->IsLine())
            info.fType = MFT_SEPARATOR;
        if (ownerDraw_) {
            info.fType |= MFT_OWNERDRAW;
        } else if (!item->IsLine()) {
            info.fType = MFT_STRING;
            info.fMask |= MIIM_STRING;
            info.dwTypeData = const_cast<char*>(item->Caption().c_str());
        }
        if (!InsertMenuItemA(menu_.Get(), position++, TRUE, &info))
            RaiseLastOsError();
    }
}

void PopupMenu::Popup(int x, int y)
{
    if (OnPopup)
        OnPopup();
    BuildMenu();
    const HWND owner = OwnerWindow();
    // The window the click on the icon left in front: the taskbar on Windows, Wine's tray window.
    const HWND before = GetForegroundWindow();
    UINT command = 0;
    {
        const ShownOwner shown(owner, x, y);
        TakeForeground(owner);
        constexpr UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD;
        command = static_cast<UINT>(TrackPopupMenu(menu_.Get(), flags, x, y, 0, owner, nullptr));
        // Still ours to give while the owner holds the foreground; once it is hidden the
        // system hands the foreground to a window of its own choosing. Wine's tray window may
        // take it back from the owner a moment after the click; that is no choice of the user's.
        const HWND now = GetForegroundWindow();
        if (command == 0 && (now == owner || now == before) && OnClosedWithoutCommand)
            OnClosedWithoutCommand();
    }
    // Lets the next click outside reach its window rather than dismiss a menu that is already gone.
    PostMessageA(owner, WM_NULL, 0, 0);
    // The chosen item is clicked from the message loop, as a menu without TPM_RETURNCMD would.
    if (command != 0)
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

bool PopupMenu::MeasureItem(MEASUREITEMSTRUCT& mis)
{
    MenuItem* item = FindItem(mis.itemID);
    if (mis.CtlType != ODT_MENU || !item)
        return false;
    WindowDc dc(Hwnd());
    SelectedObject font(dc.Get(), painter_.MenuFont());
    int width = 0;
    int height = 0;
    item->MeasureItem(dc.Get(), width, height);
    mis.itemWidth = static_cast<UINT>(std::max(width, 0));
    mis.itemHeight = static_cast<UINT>(std::max(height, 0));
    return true;
}

bool PopupMenu::DrawItem(const DRAWITEMSTRUCT& dis)
{
    MenuItem* item = FindItem(dis.itemID);
    if (dis.CtlType != ODT_MENU || !item)
        return false;
    const SavedDc saved(dis.hDC);
    SelectObject(dis.hDC, painter_.MenuFont());
    item->AdvancedDrawItem(dis.hDC, dis.rcItem, OwnerDrawState::FromOds(dis.itemState));
    return true;
}

LRESULT PopupMenu::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_MEASUREITEM:
        if (MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_DRAWITEM:
        if (DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == 0 && lParam == 0) {
            if (MenuItem* item = FindItem(LOWORD(wParam))) {
                item->Click();
                return 0;
            }
        }
        break;
    default:
        break;
    }
    return CallDefault(msg, wParam, lParam);
}

} // namespace fw
