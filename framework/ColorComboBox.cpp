#include "framework/ColorComboBox.h"

namespace fw {

namespace {
constexpr int kItemHeight = 16;
constexpr int kDropDownCount = 8;
} // namespace

ColorComboBox::ColorComboBox(DialogForm& form, const ControlArgs& args)
    : Control(form,
              ControlArgs{args.left, args.top, args.width, args.height + kDropDownCount * kItemHeight + 2, args.parent})
{
    SetTabStop(true);
    // The window's height includes the dropped list; the field itself is as
    // high as the measured item plus the frame.
    CreateStandardWindow("COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    const int fieldItemHeight = args.height - 6;
    if (fieldItemHeight > 0)
        SendMessageA(Handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), fieldItemHeight);
    SetDropDownWidth(args.width);
}

void ColorComboBox::SetDropDownWidth(int width)
{
    SendMessageA(Handle(), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

int ColorComboBox::ItemCount() const { return static_cast<int>(SendMessageA(Handle(), CB_GETCOUNT, 0, 0)); }

int ColorComboBox::ItemIndex() const { return static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0)); }

void ColorComboBox::Loaded()
{
    const bool changed = model_.Fill();
    SendMessageA(Handle(), CB_RESETCONTENT, 0, 0);
    SyncItems();
    Changed(changed);
}

void ColorComboBox::SetColorValue(Color value) { Changed(model_.SelectColor(value)); }

void ColorComboBox::SyncItems()
{
    const auto& items = model_.Items();
    for (int i = ItemCount(); i < static_cast<int>(items.size()); ++i) {
        const auto& item = items[static_cast<std::size_t>(i)];
        const auto index = SendMessageA(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
        SendMessageA(Handle(), CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(item.value));
    }
    SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(model_.SelectedIndex()), 0);
}

void ColorComboBox::Changed(bool changed)
{
    SyncItems();
    if (changed && OnChange)
        OnChange();
}

bool ColorComboBox::WantsKey(const MSG& msg) const
{
    // The open list takes Enter and Esc to close itself.
    return (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) && SendMessageA(Handle(), CB_GETDROPPEDSTATE, 0, 0);
}

bool ColorComboBox::HandleReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (msg) {
    case WM_COMMAND:
        if (HIWORD(wParam) == CBN_SELCHANGE)
            Changed(model_.SelectIndex(ItemIndex()));
        result = 0;
        return true;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kItemHeight;
        result = TRUE;
        return true;
    case WM_DRAWITEM:
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    default:
        return false;
    }
}

void ColorComboBox::DrawItem(const DRAWITEMSTRUCT& item) const
{
    HDC dc = item.hDC;
    const RECT& r = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool enabled = (item.itemState & ODS_DISABLED) == 0;
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int index = static_cast<int>(item.itemID);
    if (index < 0 || index >= static_cast<int>(model_.Items().size()))
        return;

    const Color value = model_.Items()[static_cast<std::size_t>(index)].value;
    RECT swatch{r.left + 2, r.top + 2, r.left + 2 + kSwatchWidth, r.bottom - 2};
    BrushHandle fill(CreateSolidBrush(ColorToRgb(value)));
    FillRect(dc, &swatch, fill.Get());
    FrameRect(dc, &swatch, GetSysColorBrush(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));

    const std::string name = model_.DisplayName(index);
    RECT text{swatch.right + 4, r.top, r.right, r.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextA(dc, name.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT))
        DrawFocusRect(dc, &r);
}

} // namespace fw
