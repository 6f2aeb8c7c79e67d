#include "framework/ColorList.h"

#include <array>

namespace fw {

namespace {
constexpr Color Rgb(unsigned v) { return static_cast<Color>(v); }

constexpr std::array<NamedColor, 50> kNameMap{{
    {"clBlack", Rgb(0x000000), "Black"},
    {"clMaroon", Rgb(0x000080), "Maroon"},
    {"clGreen", Rgb(0x008000), "Green"},
    {"clOlive", Rgb(0x008080), "Olive green"},
    {"clNavy", Rgb(0x800000), "Navy blue"},
    {"clPurple", Rgb(0x800080), "Purple"},
    {"clTeal", Rgb(0x808000), "Teal"},
    {"clGray", Rgb(0x808080), "Gray"},
    {"clSilver", Rgb(0xC0C0C0), "Silver"},
    {"clRed", Rgb(0x0000FF), "Red"},
    {"clLime", Rgb(0x00FF00), "Lime"},
    {"clYellow", Rgb(0x00FFFF), "Yellow"},
    {"clBlue", Rgb(0xFF0000), "Blue"},
    {"clFuchsia", Rgb(0xFF00FF), "Fuchsia"},
    {"clAqua", Rgb(0xFFFF00), "Aqua"},
    {"clWhite", Rgb(0xFFFFFF), "White"},
    {"clMoneyGreen", Rgb(0xC0DCC0), "Money green"},
    {"clSkyBlue", Rgb(0xF0CAA6), "Sky blue"},
    {"clCream", Rgb(0xF0FBFF), "Cream"},
    {"clMedGray", Rgb(0xA4A0A0), "Medium gray"},
    {"clScrollBar", SystemColor(0), "Scrollbar"},
    {"clBackground", SystemColor(1), "Desktop background"},
    {"clActiveCaption", SystemColor(2), "Active window title bar"},
    {"clInactiveCaption", SystemColor(3), "Inactive window title bar"},
    {"clMenu", SystemColor(4), "Menu background"},
    {"clWindow", SystemColor(5), "Window background"},
    {"clWindowFrame", SystemColor(6), "Window frame"},
    {"clMenuText", SystemColor(7), "Menu text"},
    {"clWindowText", SystemColor(8), "Window text"},
    {"clCaptionText", SystemColor(9), "Active window title bar text"},
    {"clActiveBorder", SystemColor(10), "Active window border"},
    {"clInactiveBorder", SystemColor(11), "Inactive window border"},
    {"clAppWorkSpace", SystemColor(12), "Application workspace"},
    {"clHighlight", SystemColor(13), "Selection background"},
    {"clHighlightText", SystemColor(14), "Selection text"},
    {"clBtnFace", SystemColor(15), "Button face"},
    {"clBtnShadow", SystemColor(16), "Button shadow"},
    {"clGrayText", SystemColor(17), "Dimmed text"},
    {"clBtnText", SystemColor(18), "Button text"},
    {"clInactiveCaptionText", SystemColor(19), "Inactive window title bar text"},
    {"clBtnHighlight", SystemColor(20), "Button highlight"},
    {"cl3DDkShadow", SystemColor(21), "Dark shadow 3D elements"},
    {"cl3DLight", SystemColor(22), "Highlight 3D elements"},
    {"clInfoText", SystemColor(23), "Tooltip text"},
    {"clInfoBk", SystemColor(24), "Tooltip background"},
    {"clGradientActiveCaption", SystemColor(27), "Gradient Active Caption"},
    {"clGradientInactiveCaption", SystemColor(28), "Gradient Inactive Caption"},
    {"clHotLight", SystemColor(26), "Hot Light"},
    {"clMenuBar", SystemColor(30), "Menu Bar"},
    {"clMenuHighlight", SystemColor(29), "Menu Highlight"},
}};

constexpr std::size_t kStandardCount = 20;

const NamedColor* FindByValue(Color value)
{
    for (const NamedColor& c : kNameMap) {
        if (c.value == value)
            return &c;
    }
    return nullptr;
}
} // namespace

std::span<const NamedColor> StandardColors() { return std::span<const NamedColor>(kNameMap).first(kStandardCount); }

std::span<const NamedColor> ColorNameMap() { return kNameMap; }

std::optional<std::string> ColorKeyOf(Color value)
{
    if (const NamedColor* c = FindByValue(value))
        return std::string(c->key);
    return std::nullopt;
}

std::optional<std::string> ColorNameOf(Color value)
{
    if (const NamedColor* c = FindByValue(value))
        return std::string(c->name);
    return std::nullopt;
}

bool ColorListModel::Fill()
{
    items_.clear();
    selected_ = kNoSelection;
    for (const NamedColor& c : StandardColors())
        items_.push_back({c.value, c.name});
    return SelectIndex(0);
}

bool ColorListModel::SelectColor(Color value)
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].value == value)
            return SelectIndex(static_cast<int>(i));
    }
    items_.push_back({value, kCustomText});
    return SelectIndex(static_cast<int>(items_.size()) - 1);
}

bool ColorListModel::SelectIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(items_.size()) || index == selected_)
        return false;
    selected_ = index;
    value_ = items_[static_cast<std::size_t>(index)].value;
    return true;
}

std::string ColorListModel::DisplayName(int index) const
{
    const ColorListItem& item = items_.at(static_cast<std::size_t>(index));
    return ColorNameOf(item.value).value_or(item.text);
}

} // namespace fw
