#pragma once
// The side bar's geometry, free of the window system: which rows of the bar an
// item paints and in which colours, where the caption and the picture go, and
// how the measured sizes change. Rectangles are in the menu window's client
// coordinates. The bar starts at the items' left edge, and its rows count from
// `itemsTop`, the first item's top there: 0 on Windows, a few pixels in on Wine.
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/Colors.h"

enum TBitmapVertAlignment { bvaTop, bvaBottom, bvaMiddle };
enum TBitmapHorzAlignment { bhaLeft, bhaRight, bhaCenter };

namespace barmenu {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct BarFill {
    Rect rect;
    std::uint32_t rgb = 0;
    bool operator==(const BarFill&) const = default;
};

using ColorResolver = std::function<std::uint32_t(fw::Color)>;

// The solid fills that paint the bar beside one item: one fill when the two
// colours are equal as stored, otherwise one per row from the item's top to its
// bottom inclusive, each row's colour interpolated over the menu height with
// truncating division; no rows when nothing was measured.
std::vector<BarFill> BarFillsForItem(fw::Color gradientStart, fw::Color gradientEnd, const ColorResolver& toRgb,
                                     int barWidth, const Rect& item, int itemsTop, int menuHeight);

// The colour of row y (counted from the first item's top) of the gradient.
std::uint32_t GradientRow(std::uint32_t startRgb, std::uint32_t endRgb, int y, int menuHeight);

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double value);

// The column (from the items' left edge) the caption is drawn at: the caption's cell
// height centred in the bar, rounded half to even, less one.
int CaptionColumn(int barWidth, int cellHeight);

// The row (from the first item's top) the caption starts at, running upward.
int CaptionStartRow(int menuHeight, int verticalTextOffsetY, bool hasPicture, TBitmapVertAlignment alignment,
                    int pictureHeight);

// The caption of one item is clipped to its rectangle extended by one row.
Rect CaptionClip(const Rect& item);

// The picture's top-left (from the items' left edge and the first item's top).
Point PicturePosition(int menuHeight, int barWidth, int pictureWidth, int pictureHeight, int offsetX, int offsetY,
                      TBitmapVertAlignment vert, TBitmapHorzAlignment horz);

// The rectangle the item itself is painted into: right of the bar when the bar is shown.
Rect ItemPaintRect(const Rect& item, bool barVisible, int barWidth);

// The item that ends at the bottom of the measured height is the last one.
bool IsLastItem(int menuHeight, const Rect& item, int itemsTop);

// Widens a measured item by the bar and adds its height to the menu height.
void MeasureWithBar(bool barVisible, int barWidth, bool itemVisible, int& width, int& height, int& menuHeight);

} // namespace barmenu
