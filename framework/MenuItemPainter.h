#pragma once
// The standard look of an owner-drawn menu item, in the system's menu font
// and colours: background or selection highlight, the item's image (framed
// when checked) or a check mark, the caption with its accelerator underlined
// and any shortcut text after a tab, or an etched separator line.
#include <windows.h>

#include "framework/Handles.h"

namespace fw {

class ImageList;
class MenuItem;
struct OwnerDrawState;

class MenuItemPainter {
public:
    MenuItemPainter();

    // The image list whose images the items show; may be null.
    void SetImages(const ImageList* images) { images_ = images; }
    HFONT MenuFont() const { return font_.Get(); }

    void Measure(HDC dc, const MenuItem& item, int& width, int& height) const;
    void Paint(HDC dc, const RECT& rect, const MenuItem& item, const OwnerDrawState& state) const;

    static constexpr int kSeparatorHeight = 8;

private:
    int GlyphSize() const;
    void PaintSeparator(HDC dc, const RECT& rect) const;
    static void PaintCheckMark(HDC dc, const RECT& box, COLORREF color);
    void PaintGlyph(HDC dc, const RECT& rect, const MenuItem& item, const OwnerDrawState& state) const;
    void PaintCaption(HDC dc, const RECT& rect, const MenuItem& item, const OwnerDrawState& state) const;

    const ImageList* images_ = nullptr;
    FontHandle font_;
    FontHandle boldFont_;
};

} // namespace fw
