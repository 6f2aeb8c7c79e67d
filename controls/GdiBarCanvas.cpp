#include "controls/GdiBarCanvas.h"

#include "framework/Bitmap.h"
#include "framework/GdiFont.h"

void TGdiBarCanvas::FillSolid(const barmenu::Rect& rect, std::uint32_t rgb)
{
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    fw::BrushHandle brush(CreateSolidBrush(rgb));
    FillRect(FDC, &r, brush.Get());
}

int TGdiBarCanvas::SelectRotatedFont(const fw::Font& font, int angle)
{
    RestoreFont();
    FRotated = fw::CreateRotatedFont(font, angle);
    FSelected.emplace(FDC, FRotated.Get());
    SIZE size{};
    GetTextExtentPoint32A(FDC, "X", 1, &size);
    return size.cy;
}

void TGdiBarCanvas::DrawClippedText(int x, int y, const barmenu::Rect& clip, const std::string& text, std::uint32_t rgb)
{
    const RECT r{clip.left, clip.top, clip.right, clip.bottom};
    SetBkMode(FDC, TRANSPARENT);
    SetTextColor(FDC, rgb);
    SetTextAlign(FDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    ExtTextOutA(FDC, x, y, ETO_CLIPPED, &r, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

void TGdiBarCanvas::RestoreFont()
{
    FSelected.reset(); // out of the DC before it is deleted
    FRotated.Reset();
}

void TGdiBarCanvas::DrawPicture(const fw::Bitmap& picture, int x, int y) { picture.Draw(FDC, x, y); }
