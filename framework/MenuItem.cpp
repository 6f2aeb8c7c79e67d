#include "framework/MenuItem.h"

#include "framework/MenuItemPainter.h"
#include "framework/PopupMenu.h"

namespace fw {

OwnerDrawState OwnerDrawState::FromOds(UINT ods)
{
    OwnerDrawState s;
    s.selected = (ods & ODS_SELECTED) != 0;
    s.grayed = (ods & ODS_GRAYED) != 0;
    s.disabled = (ods & ODS_DISABLED) != 0;
    s.checked = (ods & ODS_CHECKED) != 0;
    s.focused = (ods & ODS_FOCUS) != 0;
    s.isDefault = (ods & ODS_DEFAULT) != 0;
    s.noAccel = (ods & ODS_NOACCEL) != 0;
    return s;
}

MenuItem::MenuItem(PopupMenu& menu, std::string name, UINT command)
    : menu_(menu), name_(std::move(name)), command_(command)
{}

MenuItem::~MenuItem()
{
    if (action_)
        action_->RemoveClient(this);
}

void MenuItem::SetAction(Action* action)
{
    if (action_)
        action_->RemoveClient(this);
    action_ = action;
    if (action_) {
        action_->AddClient(this);
        ActionChanged(*action_);
    }
}

void MenuItem::ActionChanged(const Action& action)
{
    caption_ = action.Caption();
    imageIndex_ = action.ImageIndex();
    checked_ = action.Checked();
    enabled_ = action.Enabled();
    visible_ = action.Visible();
}

void MenuItem::ActionDestroyed(const Action& action)
{
    if (action_ == &action)
        action_ = nullptr;
}

void MenuItem::Click()
{
    if (action_)
        action_->Execute();
    else if (OnClick)
        OnClick();
}

void MenuItem::MeasureItem(HDC dc, int& width, int& height)
{
    menu_.Painter().Measure(dc, *this, width, height);
    if (OnMeasureItem)
        OnMeasureItem(*this, dc, width, height);
}

void MenuItem::AdvancedDrawItem(HDC dc, const RECT& rect, OwnerDrawState state)
{
    if (OnAdvancedDrawItem)
        OnAdvancedDrawItem(*this, dc, rect, state);
    else
        PaintStandard(dc, rect, state);
}

void MenuItem::PaintStandard(HDC dc, const RECT& rect, OwnerDrawState state) const
{
    menu_.Painter().Paint(dc, rect, *this, state);
}

} // namespace fw
