#pragma once
// A popup menu with a side bar along its left edge: a vertical gradient, one
// solid fill per pixel row, with a caption running bottom to top in a font of
// its own and an optional picture. The items keep the standard look, shifted
// right by the bar's width. It works only through the per-item measure and
// draw events, which Popup attaches to every item before each opening.
#include <windows.h>

#include <memory>
#include <string>

#include "controls/BarCanvas.h"
#include "controls/BarPopupMenuGeometry.h"
#include "framework/Bitmap.h"
#include "framework/Font.h"
#include "framework/PopupMenu.h"

class TBarPopupMenu : public fw::PopupMenu {
public:
    TBarPopupMenu();
    ~TBarPopupMenu() override;

    void Popup(int X, int Y) override;

    // The picture on the bar, created empty and transparent on first use.
    fw::Bitmap& Bitmap();
    void SetBitmap(const fw::Bitmap& Value);
    bool HasBitmap() const { return FBitmap != nullptr; }
    // The picture's transparency; false, and not stored, while there is no picture.
    bool Transparent() const;
    void SetTransparent(bool Value);
    const fw::Font& VerticalFont() const { return FVerticalFont; }
    void SetVerticalFont(const fw::Font& Value) { FVerticalFont = Value; }

    int BarWidth = 31;
    int BitmapOffsetX = 0;
    int BitmapOffsetY = 0;
    TBitmapVertAlignment BitmapVertAlignment = bvaBottom;
    TBitmapHorzAlignment BitmapHorzAlignment = bhaLeft;
    bool BarVisible = true;
    fw::Color GradientEnd = 0x000000;
    fw::Color GradientStart = 0xFF0000;
    std::string VerticalText;
    int VerticalTextOffsetY = -6;

    // The measure handler: widens the item by the bar and sums the heights.
    void BarMeasureItem(fw::MenuItem& Sender, HDC ACanvas, int& Width, int& Height);
    // The draw handler: the item right of the bar, then PaintBar.
    void BarAdvancedDrawItem(fw::MenuItem& Sender, HDC ACanvas, const RECT& ARect, fw::OwnerDrawState State);
    // The bar rows beside the item, its slice of the caption and, after the
    // last item, the picture; nothing once the bar of this opening is complete.
    void PaintBar(const fw::MenuItem& Sender, TBarCanvas& ACanvas, const barmenu::Rect& ARect);

    int MenuHeight() const { return FMenuHeight; }
    bool BarPainted() const { return FBarPainted; }

private:
    const fw::MenuItem* FirstVisibleItem() const;
    void PaintCaption(TBarCanvas& ACanvas, const barmenu::Rect& ARect);
    void PaintPicture(TBarCanvas& ACanvas, const barmenu::Rect& ARect);

    std::unique_ptr<fw::Bitmap> FBitmap;
    fw::Font FVerticalFont;
    int FMenuHeight = 0;
    bool FBarPainted = false;
    // The first item's top in the menu window: rows of the bar count from it.
    int FItemsTop = 0;
};
