#pragma once
// A popup menu of our items, opened at a screen point from a window of its own,
// shown as one pixel under the menu while it is open. That window owns the
// platform menu, takes the keyboard for it, receives
// WM_MEASUREITEM and WM_DRAWITEM for owner-drawn items (routed to the items)
// and the WM_COMMAND of the chosen item (which then clicks it).
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Handles.h"
#include "framework/MenuItem.h"
#include "framework/MenuItemPainter.h"
#include "framework/Window.h"

namespace fw {

class ImageList;

class PopupMenu : public Window {
public:
    PopupMenu();
    ~PopupMenu() override;

    // Items in menu order; the menu owns them.
    MenuItem& Add(const std::string& name, const std::string& caption = {});
    MenuItem& AddLine(const std::string& name) { return Add(name, "-"); }
    MenuItem& AddAction(const std::string& name, Action& action);
    const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }
    MenuItem* FindItem(UINT command) const;
    MenuItem* FindItem(const std::string& name) const;
    MenuItem* DefaultItem() const;

    void SetImages(ImageList* images);
    ImageList* Images() const { return images_; }
    void SetOwnerDraw(bool ownerDraw) { ownerDraw_ = ownerDraw; }
    bool OwnerDraw() const { return ownerDraw_; }

    // Opens the menu with its top-left at the screen point and returns when it
    // has closed; the chosen item is clicked from the message loop afterwards.
    virtual void Popup(int x, int y);
    std::function<void()> OnPopup;
    // The menu closed with no item chosen (Esc, a click elsewhere) while its owner, or the
    // window in front before the menu opened, held the foreground: the handler may give the
    // foreground to a window of its choice.
    std::function<void()> OnClosedWithoutCommand;

    // The platform menu of the last opening (null before the first).
    HMENU Handle() const { return menu_.Get(); }
    // The window that owns the open menu (created on first use).
    HWND OwnerWindow();

    const MenuItemPainter& Painter() const { return painter_; }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildMenu();
    bool MeasureItem(MEASUREITEMSTRUCT& mis);
    bool DrawItem(const DRAWITEMSTRUCT& dis);

    std::vector<std::unique_ptr<MenuItem>> items_;
    UINT nextCommand_ = 1;
    ImageList* images_ = nullptr;
    bool ownerDraw_ = false;
    MenuItemPainter painter_;
    fw::MenuHandle menu_;
};

} // namespace fw
