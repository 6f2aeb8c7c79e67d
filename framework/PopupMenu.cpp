#include "framework/PopupMenu.h"

#include <algorithm>

#include "framework/Exceptions.h"

namespace fw {

namespace {
constexpr const char* kOwnerClass = "TPopupList";
}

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
        // Hidden and never activated by the user; a tool window keeps it off the task bar.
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
    // Without the foreground the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(owner);
    TrackPopupMenu(menu_.Get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, x, y, 0, owner, nullptr);
    // Lets the next click outside reach its window rather than dismiss a menu that is already gone.
    PostMessageA(owner, WM_NULL, 0, 0);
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
    const int saved = SaveDC(dis.hDC);
    SelectObject(dis.hDC, painter_.MenuFont());
    item->AdvancedDrawItem(dis.hDC, dis.rcItem, OwnerDrawState::FromOds(dis.itemState));
    RestoreDC(dis.hDC, saved);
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
