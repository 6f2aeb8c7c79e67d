#pragma once
// What the side bar paints with, beside the item itself: solid fills, the
// rotated caption font, clipped caption text and the picture. The real one
// draws on the menu's device context; tests record the calls.
#include <cstdint>
#include <string>

#include "controls/BarPopupMenuGeometry.h"
#include "framework/Font.h"

namespace fw {
class Bitmap;
}

class TBarCanvas {
public:
    virtual ~TBarCanvas() = default;
    virtual void FillSolid(const barmenu::Rect& rect, std::uint32_t rgb) = 0;
    // Makes a font rotated by `angle` degrees the current font, remembering the
    // one before; returns the height of "X" in it (its cell height, as if unrotated).
    virtual int SelectRotatedFont(const fw::Font& font, int angle) = 0;
    // Text on a clear background in the given colour, clipped to `clip`.
    virtual void DrawClippedText(int x, int y, const barmenu::Rect& clip, const std::string& text,
                                 std::uint32_t rgb) = 0;
    // Deletes the rotated font and makes the remembered font current again.
    virtual void RestoreFont() = 0;
    virtual void DrawPicture(const fw::Bitmap& picture, int x, int y) = 0;
};
