#pragma once
// The side bar's canvas on a device context (the menu window's, during WM_DRAWITEM).
#include <windows.h>

#include <optional>

#include "controls/BarCanvas.h"
#include "framework/Handles.h"

class TGdiBarCanvas : public TBarCanvas {
public:
    explicit TGdiBarCanvas(HDC dc) : FDC(dc) {}
    ~TGdiBarCanvas() override { RestoreFont(); }

    void FillSolid(const barmenu::Rect& rect, std::uint32_t rgb) override;
    int SelectRotatedFont(const fw::Font& font, int angle) override;
    void DrawClippedText(int x, int y, const barmenu::Rect& clip, const std::string& text, std::uint32_t rgb) override;
    void RestoreFont() override;
    void DrawPicture(const fw::Bitmap& picture, int x, int y) override;

private:
    HDC FDC;
    fw::FontHandle FRotated;
    std::optional<fw::SelectedObject> FSelected;
};
