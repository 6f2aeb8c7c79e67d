#include "controls/BarPopupMenu.h"

#include <utility>

#include "controls/GdiBarCanvas.h"
#include "framework/Application.h"
#include "framework/Handles.h"

namespace {
constexpr int kCaptionAngle = 90;

barmenu::Rect ToRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT ToRECT(const barmenu::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// The item's standard painting, with its draw handler detached meanwhile so
// that the painting does not call back here.
void DrawStandardItem(fw::MenuItem& item, HDC dc, const RECT& rect, fw::OwnerDrawState state)
{
    auto handler = std::exchange(item.OnAdvancedDrawItem, nullptr);
    const fw::ScopeExit reattach([&item, &handler] { item.OnAdvancedDrawItem = std::move(handler); });
    item.AdvancedDrawItem(dc, rect, state);
}

fw::Font DefaultVerticalFont()
{
    fw::Font font;
    font.name = "Tahoma";
    font.height = fw::FontHeightFromPoints(14);
    font.color = 0xFFFFFF;
    font.style.bold = true;
    font.style.italic = true;
    return font;
}
} // namespace

TBarPopupMenu::TBarPopupMenu() : FVerticalFont(DefaultVerticalFont())
{
    SetOwnerDraw(true);
    if (fw::Application::Exists() && fw::Application::Instance().Handle())
        VerticalText = fw::Application::Instance().Title();
}

TBarPopupMenu::~TBarPopupMenu() = default;

fw::Bitmap& TBarPopupMenu::Bitmap()
{
    if (!FBitmap) {
        FBitmap = std::make_unique<fw::Bitmap>();
        FBitmap->SetTransparent(true);
    }
    return *FBitmap;
}

void TBarPopupMenu::SetBitmap(const fw::Bitmap& Value) { Bitmap().Assign(Value); }

bool TBarPopupMenu::Transparent() const { return FBitmap && FBitmap->Transparent(); }

void TBarPopupMenu::SetTransparent(bool Value)
{
    if (FBitmap && FBitmap->Transparent() != Value)
        FBitmap->SetTransparent(Value);
}

void TBarPopupMenu::Popup(int X, int Y)
{
    FMenuHeight = 0;
    FBarPainted = false;
    FItemsTop = 0;
    for (const auto& item : Items()) {
        item->OnMeasureItem = [this](fw::MenuItem& sender, HDC dc, int& width, int& height) {
            BarMeasureItem(sender, dc, width, height);
        };
        item->OnAdvancedDrawItem = [this](fw::MenuItem& sender, HDC dc, const RECT& rect, fw::OwnerDrawState state) {
            BarAdvancedDrawItem(sender, dc, rect, state);
        };
    }
    fw::PopupMenu::Popup(X, Y);
}

void TBarPopupMenu::BarMeasureItem(fw::MenuItem& Sender, HDC, int& Width, int& Height)
{
    barmenu::MeasureWithBar(BarVisible, BarWidth, Sender.Visible(), Width, Height, FMenuHeight);
}

void TBarPopupMenu::BarAdvancedDrawItem(fw::MenuItem& Sender, HDC ACanvas, const RECT& ARect, fw::OwnerDrawState State)
{
    DrawStandardItem(Sender, ACanvas, ToRECT(barmenu::ItemPaintRect(ToRect(ARect), BarVisible, BarWidth)), State);
    TGdiBarCanvas canvas(ACanvas);
    PaintBar(Sender, canvas, ToRect(ARect));
}

const fw::MenuItem* TBarPopupMenu::FirstVisibleItem() const
{
    for (const auto& item : Items()) {
        if (item->Visible())
            return item.get();
    }
    return nullptr;
}

void TBarPopupMenu::PaintBar(const fw::MenuItem& Sender, TBarCanvas& ACanvas, const barmenu::Rect& ARect)
{
    // Wine lays the items out a few pixels into the menu window, Windows from
    // row 0; the first item is painted first at every opening, so its top is
    // known before any row is.
    if (&Sender == FirstVisibleItem())
        FItemsTop = ARect.top;
    if (!BarVisible || FBarPainted)
        return;

    for (const barmenu::BarFill& fill :
         barmenu::BarFillsForItem(GradientStart, GradientEnd, &fw::ColorToRgb, BarWidth, ARect, FItemsTop, FMenuHeight))
        ACanvas.FillSolid(fill.rect, fill.rgb);

    PaintCaption(ACanvas, ARect);

    if (barmenu::IsLastItem(FMenuHeight, ARect, FItemsTop)) {
        FBarPainted = true;
        PaintPicture(ACanvas, ARect);
    }
}

void TBarPopupMenu::PaintCaption(TBarCanvas& ACanvas, const barmenu::Rect& ARect)
{
    const int cellHeight = ACanvas.SelectRotatedFont(FVerticalFont, kCaptionAngle);
    const int x = ARect.left + barmenu::CaptionColumn(BarWidth, cellHeight);
    const int y = FItemsTop
                  + barmenu::CaptionStartRow(FMenuHeight, VerticalTextOffsetY, FBitmap != nullptr, BitmapVertAlignment,
                                             FBitmap ? FBitmap->Height() : 0);
    ACanvas.DrawClippedText(x, y, barmenu::CaptionClip(ARect), VerticalText, fw::ColorToRgb(FVerticalFont.color));
    ACanvas.RestoreFont();
}

void TBarPopupMenu::PaintPicture(TBarCanvas& ACanvas, const barmenu::Rect& ARect)
{
    if (!FBitmap)
        return;
    const barmenu::Point at =
        barmenu::PicturePosition(FMenuHeight, BarWidth, FBitmap->Width(), FBitmap->Height(), BitmapOffsetX,
                                 BitmapOffsetY, BitmapVertAlignment, BitmapHorzAlignment);
    ACanvas.DrawPicture(*FBitmap, ARect.left + at.x, FItemsTop + at.y);
}
