#include "controls/BarPopupMenuGeometry.h"

#include <cmath>

namespace barmenu {

namespace {
// The painted bar leaves two columns of the bar width free next to the items.
int PaintedBarWidth(int barWidth) { return barWidth - 2; }

int Interpolate(int from, int to, int y, int height) { return from + ((to - from) * y) / height; }
} // namespace

std::uint32_t GradientRow(std::uint32_t startRgb, std::uint32_t endRgb, int y, int menuHeight)
{
    return static_cast<std::uint32_t>(
        fw::MakeRgb(Interpolate(fw::RedOf(startRgb), fw::RedOf(endRgb), y, menuHeight),
                    Interpolate(fw::GreenOf(startRgb), fw::GreenOf(endRgb), y, menuHeight),
                    Interpolate(fw::BlueOf(startRgb), fw::BlueOf(endRgb), y, menuHeight)));
}

std::vector<BarFill> BarFillsForItem(fw::Color gradientStart, fw::Color gradientEnd, const ColorResolver& toRgb,
                                     int barWidth, const Rect& item, int itemsTop, int menuHeight)
{
    const int left = item.left;
    const int right = item.left + PaintedBarWidth(barWidth);
    std::vector<BarFill> fills;
    if (gradientStart == gradientEnd) {
        fills.push_back({{left, item.top, right, item.bottom}, toRgb(gradientStart)});
        return fills;
    }
    if (menuHeight == 0)
        return fills;
    const std::uint32_t start = toRgb(gradientStart);
    const std::uint32_t end = toRgb(gradientEnd);
    for (int y = item.top; y <= item.bottom; ++y)
        fills.push_back({{left, y, right, y + 1}, GradientRow(start, end, y - itemsTop, menuHeight)});
    return fills;
}

int RoundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    const int down = static_cast<int>(lower);
    if (fraction < 0.5)
        return down;
    if (fraction > 0.5)
        return down + 1;
    return (down % 2 == 0) ? down : down + 1;
}

int CaptionColumn(int barWidth, int cellHeight)
{
    const int x = RoundHalfEven(static_cast<double>(barWidth - cellHeight) / 2.0 - 0.5);
    return x - 1;
}

int CaptionStartRow(int menuHeight, int verticalTextOffsetY, bool hasPicture, TBitmapVertAlignment alignment,
                    int pictureHeight)
{
    int y = menuHeight + verticalTextOffsetY;
    if (hasPicture && alignment == bvaBottom)
        y -= pictureHeight;
    return y;
}

Rect CaptionClip(const Rect& item) { return {item.left, item.top, item.right, item.bottom + 1}; }

Point PicturePosition(int menuHeight, int barWidth, int pictureWidth, int pictureHeight, int offsetX, int offsetY,
                      TBitmapVertAlignment vert, TBitmapHorzAlignment horz)
{
    Point p;
    switch (vert) {
    case bvaTop:
        p.y = offsetY;
        break;
    case bvaBottom:
        p.y = menuHeight + offsetY - pictureHeight;
        break;
    case bvaMiddle:
        p.y = (menuHeight - pictureHeight) / 2 + offsetY;
        break;
    }
    switch (horz) {
    case bhaLeft:
        p.x = offsetX;
        break;
    case bhaRight:
        p.x = PaintedBarWidth(barWidth) + offsetX - pictureWidth;
        break;
    case bhaCenter:
        p.x = (PaintedBarWidth(barWidth) - pictureWidth) / 2 + offsetX;
        break;
    }
    return p;
}

Rect ItemPaintRect(const Rect& item, bool barVisible, int barWidth)
{
    Rect r = item;
    if (barVisible)
        r.left += barWidth;
    return r;
}

bool IsLastItem(int menuHeight, const Rect& item, int itemsTop) { return menuHeight == item.bottom - itemsTop; }

void MeasureWithBar(bool barVisible, int barWidth, bool itemVisible, int& width, int& height, int& menuHeight)
{
    if (!barVisible)
        return;
    width += barWidth;
    if (itemVisible)
        menuHeight += height;
}

} // namespace barmenu
