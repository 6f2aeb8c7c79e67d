#pragma once
// A font description as the controls keep it: face name, height in pixels
// (negative: character height), colour, style, pitch and character set.
// Pure value; the GDI font is made from it where text is drawn.
#include <string>

#include "framework/Colors.h"

namespace fw {

enum class FontPitch { Default, Variable, Fixed };

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

constexpr int kDefaultCharset = 1;
constexpr int kAnsiCharset = 0;
constexpr int kScreenPixelsPerInch = 96;

// The pixel height of a font of the given point size, as a negative character
// height: -(points * ppi / 72), rounded to the nearest pixel.
constexpr int FontHeightFromPoints(int points, int pixelsPerInch = kScreenPixelsPerInch)
{
    return -((points * pixelsPerInch * 2 + 72) / 144);
}

struct Font {
    std::string name = "Tahoma";
    int height = FontHeightFromPoints(8);
    Color color = 0;
    FontStyle style;
    FontPitch pitch = FontPitch::Default;
    int charset = kDefaultCharset;
};

} // namespace fw
