#include "framework/MenuItemPainter.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "framework/ImageList.h"
#include "framework/MenuItem.h"

namespace fw {

namespace {
constexpr int kGlyphMargin = 2;  // around the image or check box
constexpr int kTextGap = 6;      // between the glyph column and the caption
constexpr int kRightMargin = 16; // after the caption (or shortcut)
constexpr int kShortcutGap = 12;

LOGFONTA SystemMenuFont()
{
    NONCLIENTMETRICSA metrics{};
    // The pre-Vista size: Windows 2000 and XP reject the larger structure.
    metrics.cbSize = offsetof(NONCLIENTMETRICSA, lfMessageFont) + sizeof(LOGFONTA);
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        return metrics.lfMenuFont;
    LOGFONTA fallback{};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(fallback), &fallback);
    return fallback;
}

// Caption and shortcut text, split at the first tab.
std::pair<std::string, std::string> SplitCaption(const std::string& caption)
{
    const auto tab = caption.find('\t');
    if (tab == std::string::npos)
        return {caption, {}};
    return {caption.substr(0, tab), caption.substr(tab + 1)};
}

SIZE TextSize(HDC dc, const std::string& text, UINT flags)
{
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, flags | DT_CALCRECT | DT_SINGLELINE);
    return {r.right - r.left, r.bottom - r.top};
}
} // namespace

MenuItemPainter::MenuItemPainter()
{
    LOGFONTA lf = SystemMenuFont();
    font_.Reset(CreateFontIndirectA(&lf));
    lf.lfWeight = FW_BOLD;
    boldFont_.Reset(CreateFontIndirectA(&lf));
}

int MenuItemPainter::GlyphSize() const { return images_ ? std::max(images_->Height(), 16) : 16; }

void MenuItemPainter::Measure(HDC dc, const MenuItem& item, int& width, int& height) const
{
    if (item.IsLine()) {
        width = 2 * kGlyphMargin;
        height = kSeparatorHeight;
        return;
    }
    SelectedObject font(dc, item.Default() ? boldFont_.Get() : font_.Get());
    const auto [caption, shortcut] = SplitCaption(item.Caption());
    const SIZE text = TextSize(dc, caption, 0);
    width = kGlyphMargin + GlyphSize() + 2 * kGlyphMargin + kTextGap + text.cx + kRightMargin;
    if (!shortcut.empty())
        width += kShortcutGap + TextSize(dc, shortcut, DT_NOPREFIX).cx;
    height = std::max(GlyphSize() + 3, static_cast<int>(text.cy) + 5);
}

void MenuItemPainter::Paint(HDC dc, const RECT& rect, const MenuItem& item, const OwnerDrawState& state) const
{
    const SavedDc saved(dc);
    const bool highlighted = state.selected && !item.IsLine();
    BrushHandle background(CreateSolidBrush(GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_MENU)));
    FillRect(dc, &rect, background.Get());
    if (item.IsLine()) {
        PaintSeparator(dc, rect);
    } else {
        PaintGlyph(dc, rect, item, state);
        PaintCaption(dc, rect, item, state);
    }
}

void MenuItemPainter::PaintSeparator(HDC dc, const RECT& rect) const
{
    const int middle = (rect.top + rect.bottom) / 2;
    RECT line{rect.left + 1, middle - 1, rect.right - 1, middle + 1};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
}

void MenuItemPainter::PaintGlyph(HDC dc, const RECT& rect, const MenuItem& item, const OwnerDrawState& state) const
{
    const int size = GlyphSize();
    const int top = rect.top + (rect.bottom - rect.top - size - 2) / 2;
    RECT box{rect.left + kGlyphMargin, top, rect.left + kGlyphMargin + size + 2, top + size + 2};
    const bool enabled = !(state.disabled || state.grayed);
    const bool hasImage = images_ && item.ImageIndex() >= 0 && item.ImageIndex() < images_->Count();
    if (hasImage) {
        images_->Draw(dc, box.left + 1, box.top + 1, item.ImageIndex(), enabled);
        if (state.checked)
            DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
        return;
    }
    if (!state.checked)
        return;
    PaintCheckMark(dc, box,
                   GetSysColor(!enabled         ? COLOR_GRAYTEXT
                               : state.selected ? COLOR_HIGHLIGHTTEXT
                                                : COLOR_MENUTEXT));
}

void MenuItemPainter::PaintCheckMark(HDC dc, const RECT& box, COLORREF color)
{
    // The classic 7 x 7 tick, three pixels thick, centred in the glyph box.
    const int x = (box.left + box.right) / 2 - 3;
    const int y = (box.top + box.bottom) / 2 - 3;
    PenHandle pen(CreatePen(PS_SOLID, 1, color));
    SelectedObject selected(dc, pen.Get());
    for (int dy = 0; dy < 3; ++dy) {
        MoveToEx(dc, x, y + 2 + dy, nullptr);
        LineTo(dc, x + 2, y + 4 + dy);
        LineTo(dc, x + 7, y - 1 + dy);
    }
}

void MenuItemPainter::PaintCaption(HDC dc, const RECT& rect, const MenuItem& item, const OwnerDrawState& state) const
{
    SelectObject(dc, item.Default() ? boldFont_.Get() : font_.Get());
    SetBkMode(dc, TRANSPARENT);
    const auto [caption, shortcut] = SplitCaption(item.Caption());
    RECT text{rect.left + kGlyphMargin + GlyphSize() + 2 * kGlyphMargin + kTextGap, rect.top, rect.right - kRightMargin,
              rect.bottom};
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_LEFT | (state.noAccel ? DT_HIDEPREFIX : 0);
    const bool enabled = !(state.disabled || state.grayed);
    auto draw = [&](RECT r, COLORREF color) {
        SetTextColor(dc, color);
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &r, flags);
        if (!shortcut.empty()) {
            r.right = rect.right - kGlyphMargin * 2;
            DrawTextA(dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &r,
                      DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        }
    };
    if (enabled) {
        draw(text, GetSysColor(state.selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        return;
    }
    if (!state.selected) {
        // The embossed look of a disabled item: a light copy one pixel down and right.
        RECT light = text;
        OffsetRect(&light, 1, 1);
        draw(light, GetSysColor(COLOR_3DHILIGHT));
    }
    draw(text, GetSysColor(COLOR_GRAYTEXT));
}

} // namespace fw
