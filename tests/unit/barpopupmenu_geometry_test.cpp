/*
 * Pins down the bar's arithmetic on plain numbers, without a window or a device context.
 * Rectangles, measured height and colours go in, and gradient rows, caption and picture positions
 * come out. Coordinates are client ones, so the corner where the items start is passed along and
 * subtracted wherever a row of the menu is needed. Rounding differs by purpose: gradient and
 * picture centring truncate toward zero, while the caption column rounds halves to even.
 */
#include <gtest/gtest.h>

#include "controls/BarPopupMenuGeometry.h"

using namespace barmenu;

namespace {
// Colour resolver for the tests that need no system colours: it keeps the low 24 bits.
std::uint32_t AsStored(fw::Color c) { return static_cast<std::uint32_t>(c) & 0xFFFFFFu; }
// Blue sits in the highest of the three colour bytes, so this is blue and not red.
constexpr fw::Color kBlue = 0xFF0000;
constexpr fw::Color kBlack = 0x000000;
constexpr int kMenuHeight = 176;
} // namespace

TEST(BarGradient, RowsOfA176PixelMenuRunFromBlueToBlack)
{
    // One item covering the whole menu, items starting at the window's corner.
    const auto fills = BarFillsForItem(kBlue, kBlack, &AsStored, 31, {0, 0, 200, kMenuHeight}, 0, kMenuHeight);
    // The row at the item's bottom coordinate is painted too, hence 177 fills for 176 pixels. Row
    // 88 has blue 255 + (-255 * 88) / 176 = 255 - 127 = 128, and the fills are 29 wide in a bar of
    // 31.
    ASSERT_EQ(fills.size(), 177u);
    EXPECT_EQ(fills[0], (BarFill{{0, 0, 29, 1}, fw::MakeRgb(0, 0, 255)}));
    EXPECT_EQ(fills[88], (BarFill{{0, 88, 29, 89}, fw::MakeRgb(0, 0, 128)}));
    EXPECT_EQ(fills[176], (BarFill{{0, 176, 29, 177}, fw::MakeRgb(0, 0, 0)}));
}

TEST(BarGradient, RowsCountFromTheFirstItemsCornerWhenItemsStartInside)
{
    // Wine puts the first item at 3, 3; row 88 of the menu is client row 91.
    const Rect item{3, 80, 203, 99};
    const auto fills = BarFillsForItem(kBlue, kBlack, &AsStored, 31, item, 3, kMenuHeight);
    ASSERT_EQ(fills.size(), 20u); // 80..99 inclusive
    EXPECT_EQ(fills[91 - 80], (BarFill{{3, 91, 32, 92}, fw::MakeRgb(0, 0, 128)}));
    EXPECT_EQ(fills.front().rect.top, 80);
    EXPECT_EQ(fills.back().rect.top, 99);
}

TEST(BarGradient, DivisionTruncatesTowardZeroPerComponent)
{
    // 10 + (245 * 1) / 3 = 91; 200 + (-200 * 1) / 3 = 134 (flooring would give 133); 0 + 7 / 3 = 2.
    EXPECT_EQ(GradientRow(fw::MakeRgb(10, 200, 0), fw::MakeRgb(255, 0, 7), 1, 3),
              static_cast<std::uint32_t>(fw::MakeRgb(91, 134, 2)));
}

TEST(BarGradient, EqualColoursAreOneFillOfTheItemsRows)
{
    // A single fill stops at the item's bottom, 38, without the extra row that the gradient adds.
    const auto fills = BarFillsForItem(0x00FF00, 0x00FF00, &AsStored, 31, {0, 19, 200, 38}, 0, kMenuHeight);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0], (BarFill{{0, 19, 29, 38}, 0x00FF00u}));
}

TEST(BarGradient, EqualityIsOfTheStoredValuesBeforeSystemColoursResolve)
{
    // A system colour that resolves to blue is not the stored blue: a gradient, not one fill.
    const fw::Color highlight = fw::SystemColor(13);
    auto resolve = [](fw::Color c) { return fw::IsSystemColor(c) ? 0xFF0000u : AsStored(c); };
    // Both ends resolve to the same blue, yet rows 0 to 9 still come out as ten separate fills.
    const auto fills = BarFillsForItem(highlight, kBlue, resolve, 31, {0, 0, 200, 9}, 0, kMenuHeight);
    EXPECT_EQ(fills.size(), 10u);
    for (const auto& f : fills)
        EXPECT_EQ(f.rgb, 0xFF0000u);
}

TEST(BarGradient, NothingMeasuredPaintsNoRows)
{
    // The row colour is a division by the menu height, so a height of zero must yield no rows at
    // all.
    EXPECT_TRUE(BarFillsForItem(kBlue, kBlack, &AsStored, 31, {0, 0, 200, 19}, 0, 0).empty());
}

TEST(BarGradient, AnItemWithItsBottomAboveItsTopPaintsNoRows)
{
    // The inclusive count is 19 - 20 + 1 = 0, the first case in which nothing is left to paint.
    EXPECT_TRUE(BarFillsForItem(kBlue, kBlack, &AsStored, 31, {0, 20, 200, 19}, 0, kMenuHeight).empty());
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    const struct {
        double in;
        int out;
    } cases[] = {
        {4.0, 4}, {4.5, 4}, {5.5, 6}, {3.5, 4}, {2.5, 2}, {4.49, 4}, {4.51, 5}, {-0.5, 0}, {-1.5, -2}, {-1.2, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(CaptionColumn, CellHeights19To23InA31PixelBar)
{
    // The expected columns equal (30 - cell) / 2 rounded half to even, less one. For cell 19 that
    // is 5.5, then 6, then 5; for cell 21 it is 4.5, then 4, then 3.
    const struct {
        int cell;
        int column;
    } cases[] = {
        {19, 5}, // 5.5 -> 6
        {20, 4}, // 5.0
        {21, 3}, // 4.5 -> 4
        {22, 3}, // 4.0
        {23, 3}, // 3.5 -> 4
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptionColumn(31, c.cell), c.column) << "cell height " << c.cell;
}

TEST(CaptionStartRow, SixRowsAboveTheBottomWithoutAPicture)
{
    EXPECT_EQ(CaptionStartRow(kMenuHeight, -6, false, bvaBottom, 0), 170);
}

TEST(CaptionStartRow, AboveABottomAlignedPicture)
{
    // The picture's height comes off as well: 176 - 6 - 40 = 130.
    EXPECT_EQ(CaptionStartRow(kMenuHeight, -6, true, bvaBottom, 40), 130);
}

TEST(CaptionStartRow, PicturesAlignedElsewhereDoNotMoveIt)
{
    EXPECT_EQ(CaptionStartRow(kMenuHeight, -6, true, bvaTop, 40), 170);
    EXPECT_EQ(CaptionStartRow(kMenuHeight, -6, true, bvaMiddle, 40), 170);
}

// The added row matches the gradient, which also covers the row at the item's bottom coordinate.
TEST(CaptionClip, IsTheItemExtendedByOneRow) { EXPECT_EQ(CaptionClip({3, 22, 150, 41}), (Rect{3, 22, 150, 42})); }

TEST(PicturePosition, EachAlignment)
{
    // Menu 176 high, bar 31 wide (29 painted), picture 20 x 41, offsets 2 and -1.
    const struct {
        TBitmapVertAlignment v;
        TBitmapHorzAlignment h;
        Point at;
    } cases[] = {
        {bvaTop, bhaLeft, {2, -1}},
        {bvaBottom, bhaLeft, {2, 176 - 1 - 41}},
        {bvaMiddle, bhaLeft, {2, (176 - 41) / 2 - 1}}, // 67.5 truncated
        {bvaTop, bhaRight, {29 + 2 - 20, -1}},
        {bvaTop, bhaCenter, {(29 - 20) / 2 + 2, -1}}, // 4.5 truncated
    };
    for (const auto& c : cases)
        EXPECT_EQ(PicturePosition(176, 31, 20, 41, 2, -1, c.v, c.h), c.at) << c.v << "/" << c.h;
}

TEST(PicturePosition, CentringTruncatesTowardZeroForPicturesWiderThanTheBar)
{
    // (29 - 40) / 2 = -5 (not -6), (176 - 181) / 2 = -2 (not -3).
    EXPECT_EQ(PicturePosition(176, 31, 40, 181, 0, 0, bvaMiddle, bhaCenter), (Point{-5, -2}));
}

TEST(ItemPaintRect, StartsRightOfTheBarOnlyWhenItIsShown)
{
    // The item moves by the full bar width, 3 + 31 = 34, although the gradient covers just 29 of
    // those columns.
    EXPECT_EQ(ItemPaintRect({3, 3, 200, 22}, true, 31), (Rect{34, 3, 200, 22}));
    EXPECT_EQ(ItemPaintRect({3, 3, 200, 22}, false, 31), (Rect{3, 3, 200, 22}));
}

TEST(IsLastItem, TheItemEndingAtTheMeasuredHeightCountedFromTheOrigin)
{
    EXPECT_TRUE(IsLastItem(176, {0, 157, 200, 176}, 0));
    // Same bottom as above, but counted from 3 the item ends at 173, short of 176.
    EXPECT_FALSE(IsLastItem(176, {3, 157, 200, 176}, 3));
    EXPECT_TRUE(IsLastItem(176, {3, 160, 200, 179}, 3));
}

TEST(MeasureWithBar, WidensEveryItemAndSumsVisibleHeights)
{
    int menuHeight = 0;
    int w = 100, h = 19;
    MeasureWithBar(true, 31, true, w, h, menuHeight);
    EXPECT_EQ(w, 131);
    EXPECT_EQ(h, 19);
    EXPECT_EQ(menuHeight, 19);
    int w2 = 80, h2 = 8;
    // A hidden item is still widened, 80 + 31 = 111, but its 8 pixels stay out of the total.
    MeasureWithBar(true, 31, false, w2, h2, menuHeight);
    EXPECT_EQ(w2, 111);
    EXPECT_EQ(menuHeight, 19);
}

TEST(MeasureWithBar, LeavesEverythingAloneWithoutTheBar)
{
    int menuHeight = 0;
    int w = 100, h = 19;
    MeasureWithBar(false, 31, true, w, h, menuHeight);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 19);
    EXPECT_EQ(menuHeight, 0);
}
