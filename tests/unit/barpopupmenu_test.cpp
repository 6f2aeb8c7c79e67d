/*
 * Drives the popup menu through its measure and paint steps with a canvas that records calls
 * instead of drawing. Measuring must come first, because it builds up the total height that the
 * gradient, the caption and the last-item check depend on. Items are then painted one at a time,
 * and the menu remembers between calls that its last item has completed the bar. The final test
 * draws on a real memory bitmap to cover the item painting beside the bar.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/BarPopupMenu.h"
#include "framework/Handles.h"

using barmenu::Rect;

namespace {

// Log of one paint call. Texts keep their clip because the items share one caption and differ in
// the slice they show.
struct Recorded {
    std::vector<barmenu::BarFill> fills;
    struct Text {
        int x, y;
        Rect clip;
        std::string text;
        std::uint32_t rgb;
    };
    std::vector<Text> texts;
    std::vector<fw::Font> fonts;
    int restores = 0;
    std::vector<barmenu::Point> pictures;

    // Font restores are left out of this check, so an empty result says nothing about them.
    bool Empty() const { return fills.empty() && texts.empty() && fonts.empty() && pictures.empty(); }
};

// The cell height handed in is returned as if the font had been measured, which makes the caption
// column independent of the fonts installed.
class RecordingCanvas : public TBarCanvas {
public:
    explicit RecordingCanvas(int cellHeight) : cellHeight_(cellHeight) {}
    Recorded r;

    void FillSolid(const Rect& rect, std::uint32_t rgb) override { r.fills.push_back({rect, rgb}); }
    int SelectRotatedFont(const fw::Font& font, int angle) override
    {
        EXPECT_EQ(angle, 90);
        r.fonts.push_back(font);
        return cellHeight_;
    }
    void DrawClippedText(int x, int y, const Rect& clip, const std::string& text, std::uint32_t rgb) override
    {
        r.texts.push_back({x, y, clip, text, rgb});
    }
    void RestoreFont() override { ++r.restores; }
    void DrawPicture(const fw::Bitmap&, int x, int y) override { r.pictures.push_back({x, y}); }

private:
    int cellHeight_;
};

// The program's menu: eight items of 19 pixels and three separators of 8, 176 in all.
struct ProgramMenu {
    TBarPopupMenu menu;
    std::vector<Rect> rects;

    // Stacks the rectangles downward from the origin, each item starting where the one before it
    // ends. The heights add up to 8 * 19 + 3 * 8 = 176, so the last bottom is origin.y + 176.
    explicit ProgramMenu(barmenu::Point origin = {3, 3})
    {
        const char* captions[] = {"Active",     "Hide All", "-",     "Option", "-",   "Help",
                                  "Q&&A Board", "Donate",   "About", "-",      "Exit"};
        int top = origin.y;
        for (const char* caption : captions) {
            fw::MenuItem& item = menu.Add(caption, caption);
            const int h = item.IsLine() ? 8 : 19;
            rects.push_back({origin.x, top, origin.x + 150, top + h});
            top += h;
        }
    }
    // Call this once before painting: each call adds to the menu's running total. The widened
    // sizes are dropped, as the rectangles are fixed beforehand.
    void Measure()
    {
        for (const auto& item : menu.Items()) {
            int w = 100, h = item->IsLine() ? 8 : 19;
            menu.BarMeasureItem(*item, nullptr, w, h);
        }
    }
    // A fresh canvas each time keeps the log to this one item, while the painted state carries
    // over in the menu. The default cell height of 22 puts the caption in column 3.
    Recorded Paint(size_t index, int cellHeight = 22)
    {
        RecordingCanvas canvas(cellHeight);
        menu.PaintBar(*menu.Items()[index], canvas, rects[index]);
        return canvas.r;
    }
};

} // namespace

TEST(TBarPopupMenu, DefaultsOfANewMenu)
{
    TBarPopupMenu m;
    EXPECT_TRUE(m.OwnerDraw());
    EXPECT_EQ(m.BarWidth, 31);
    EXPECT_EQ(m.BitmapOffsetX, 0);
    EXPECT_EQ(m.BitmapOffsetY, 0);
    EXPECT_EQ(m.BitmapVertAlignment, bvaBottom);
    EXPECT_EQ(m.BitmapHorzAlignment, bhaLeft);
    EXPECT_TRUE(m.BarVisible);
    EXPECT_EQ(m.GradientEnd, 0x000000);
    EXPECT_EQ(m.GradientStart, 0xFF0000);
    EXPECT_EQ(m.VerticalTextOffsetY, -6);
    EXPECT_EQ(m.VerticalText, ""); // no application window in this test
    EXPECT_EQ(m.VerticalFont().name, "Tahoma");
    // 14 * 96 / 72 is 18.67, rounded to 19; the negative sign asks Windows for character height
    // rather than cell height.
    EXPECT_EQ(m.VerticalFont().height, -19); // 14 point at 96 pixels per inch
    EXPECT_EQ(m.VerticalFont().color, 0xFFFFFF);
    EXPECT_TRUE(m.VerticalFont().style.bold);
    EXPECT_TRUE(m.VerticalFont().style.italic);
    EXPECT_FALSE(m.HasBitmap());
}

TEST(TBarPopupMenu, TransparentIsDroppedUntilAPictureExistsWhichStartsTransparent)
{
    TBarPopupMenu m;
    m.SetTransparent(false);
    EXPECT_FALSE(m.Transparent());
    EXPECT_FALSE(m.HasBitmap());
    // Asking for the picture is enough to create it, and the earlier false does not carry over to
    // it.
    m.Bitmap();
    EXPECT_TRUE(m.HasBitmap());
    EXPECT_TRUE(m.Transparent());
    m.SetTransparent(false);
    EXPECT_FALSE(m.Transparent());
}

TEST(TBarPopupMenu, MeasureSumsTheHeightsAndWidensByTheBar)
{
    ProgramMenu p;
    int w = 100, h = 19;
    p.menu.BarMeasureItem(*p.menu.Items()[0], nullptr, w, h);
    EXPECT_EQ(w, 131);
    EXPECT_EQ(h, 19);
    p.Measure();
    // The first item was measured twice, once alone and once in Measure, so the total is 195:
    // measuring adds up and does not start afresh.
    EXPECT_EQ(p.menu.MenuHeight(), 19 + 176);
}

TEST(TBarPopupMenu, FirstOpeningPaintsEveryRowOnceItemsAtWinesOffset)
{
    ProgramMenu p({3, 3});
    p.Measure();
    std::vector<Recorded> paints;
    for (size_t i = 0; i < p.rects.size(); ++i)
        paints.push_back(p.Paint(i));

    // Row 0 of the menu (client row 3) is blue, row 88 half blue, the last row black.
    const auto& first = paints.front().fills;
    // The first item spans client rows 3 to 22, both included.
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(first[0], (barmenu::BarFill{{3, 3, 32, 4}, fw::MakeRgb(0, 0, 255)}));
    const auto& last = paints.back().fills;
    EXPECT_EQ(last.back(), (barmenu::BarFill{{3, 179, 32, 180}, fw::MakeRgb(0, 0, 0)}));
    bool sawRow88 = false;
    for (const auto& r : paints) {
        for (const auto& f : r.fills) {
            // Client row 91 lies in the "Help" item, which covers 76 to 95. The flag guards
            // against the loop passing without having met that row.
            if (f.rect.top == 3 + 88) {
                EXPECT_EQ(f.rgb, static_cast<std::uint32_t>(fw::MakeRgb(0, 0, 128)));
                sawRow88 = true;
            }
        }
    }
    EXPECT_TRUE(sawRow88);

    // Every item draws its caption slice from the same point with its own clip.
    for (size_t i = 0; i < paints.size(); ++i) {
        ASSERT_EQ(paints[i].texts.size(), 1u);
        const auto& t = paints[i].texts[0];
        EXPECT_EQ(t.x, 3 + 3) << i;       // cell height 22 -> column 3
        EXPECT_EQ(t.y, 3 + 176 - 6) << i; // six rows above the last item's bottom
        EXPECT_EQ(t.clip, (Rect{p.rects[i].left, p.rects[i].top, p.rects[i].right, p.rects[i].bottom + 1}));
        EXPECT_EQ(t.rgb, 0xFFFFFFu);
        EXPECT_EQ(paints[i].restores, 1);
    }
    EXPECT_TRUE(p.menu.BarPainted());
    EXPECT_TRUE(paints.back().pictures.empty()); // no picture object
}

TEST(TBarPopupMenu, OnlyTheLastItemCompletesTheBar)
{
    ProgramMenu p({0, 0});
    p.Measure();
    for (size_t i = 0; i + 1 < p.rects.size(); ++i) {
        p.Paint(i);
        // The earlier items end short of the measured 176, so the bar still counts as unfinished
        // after each of them.
        EXPECT_FALSE(p.menu.BarPainted()) << i;
    }
    p.Paint(p.rects.size() - 1);
    EXPECT_TRUE(p.menu.BarPainted());
}

TEST(TBarPopupMenu, RepaintsAfterTheLastItemLeaveTheBarAlone)
{
    ProgramMenu p;
    p.Measure();
    for (size_t i = 0; i < p.rects.size(); ++i)
        p.Paint(i);
    // Keyboard or mouse moving the selection repaints single items.
    EXPECT_TRUE(p.Paint(0).Empty());
    EXPECT_TRUE(p.Paint(5).Empty());
    // Even the item that completed the bar draws nothing when it is painted again.
    EXPECT_TRUE(p.Paint(10).Empty());
}

TEST(TBarPopupMenu, EqualGradientColoursFillEachItemOnce)
{
    ProgramMenu p;
    p.menu.GradientStart = p.menu.GradientEnd = 0x808080;
    p.Measure();
    const Recorded r = p.Paint(1);
    ASSERT_EQ(r.fills.size(), 1u);
    // "Hide All" starts at 3 + 19 = 22 and ends at 41, and the one fill stops there.
    EXPECT_EQ(r.fills[0], (barmenu::BarFill{{3, 22, 32, 41}, 0x808080u}));
}

TEST(TBarPopupMenu, NoBarPaintsNothingBesideTheItems)
{
    ProgramMenu p;
    // Hidden before measuring, so no height is collected either.
    p.menu.BarVisible = false;
    p.Measure();
    EXPECT_EQ(p.menu.MenuHeight(), 0);
    for (size_t i = 0; i < p.rects.size(); ++i)
        EXPECT_TRUE(p.Paint(i).Empty()) << i;
}

TEST(TBarPopupMenu, ABottomPictureIsDrawnAfterTheLastItemAndLiftsTheCaption)
{
    ProgramMenu p;
    // Null bits leave the pixels undefined, which is fine because the recording canvas looks at
    // the position alone; the height of 40 is what matters.
    fw::BitmapHandle strip(CreateBitmap(12, 40, 1, 32, nullptr));
    fw::Bitmap picture;
    picture.SetHandle(std::move(strip));
    p.menu.SetBitmap(picture);
    p.menu.BitmapOffsetX = 2;
    p.Measure();
    Recorded last;
    for (size_t i = 0; i < p.rects.size(); ++i) {
        last = p.Paint(i, 19);
        // The caption is lifted for each item, not just the last, or its slices would not line up:
        // 3 + 176 - 6 - 40 = 133.
        EXPECT_EQ(last.texts.at(0).y, 3 + 176 - 6 - 40);
        EXPECT_EQ(last.texts.at(0).x, 3 + 5); // cell height 19 -> column 5
        // The picture waits for the last item, since items painted later would fill their own rows
        // across it.
        if (i + 1 < p.rects.size()) {
            EXPECT_TRUE(last.pictures.empty());
        }
    }
    ASSERT_EQ(last.pictures.size(), 1u);
    EXPECT_EQ(last.pictures[0], (barmenu::Point{3 + 2, 3 + 176 - 40}));
}

TEST(TBarPopupMenu, ItemPaintedRightOfTheBarWithTheHandlerDetached)
{
    ProgramMenu p({0, 0});
    p.Measure();
    fw::MenuItem& item = *p.menu.Items()[3];
    std::vector<RECT> painted;
    // Stand-in for the draw handler Popup attaches; it must be back after the paint.
    item.OnAdvancedDrawItem = [&](fw::MenuItem& sender, HDC dc, const RECT& r, fw::OwnerDrawState s) {
        // If the handler stayed attached during the standard painting it would be entered again,
        // and a second rectangle would show up here.
        painted.push_back(r);
        p.menu.BarAdvancedDrawItem(sender, dc, r, s);
    };
    fw::WindowDc screen(nullptr);
    fw::MemoryDc dc(CreateCompatibleDC(screen.Get()));
    // Made compatible with the screen because a new memory DC starts with a one-pixel monochrome
    // bitmap, which could not show the colours tested below.
    fw::BitmapHandle bmp(CreateCompatibleBitmap(screen.Get(), 200, 200));
    // Declared last so that it is destroyed first: a bitmap must not be deleted while it is
    // selected into a DC.
    fw::SelectedObject sel(dc.Get(), bmp.Get());
    // Matches the rectangle of item 3 when the menu starts at 0, 0: 19 + 19 + 8 = 46.
    const RECT r{0, 46, 150, 65};
    item.AdvancedDrawItem(dc.Get(), r, fw::OwnerDrawState{});
    ASSERT_EQ(painted.size(), 1u); // the standard painting did not call back
    EXPECT_TRUE(static_cast<bool>(item.OnAdvancedDrawItem));
    // Left of the bar's right edge: gradient (blue dominant); right of the bar: menu colour.
    const COLORREF bar = GetPixel(dc.Get(), 1, 50);
    EXPECT_EQ(GetRValue(bar), 0);
    // Counted from row 0, blue at row 50 is 255 - 72 = 183, so the bound leaves room for displays
    // with coarser colours.
    EXPECT_GT(GetBValue(bar), 150);
    EXPECT_EQ(GetPixel(dc.Get(), 31 + 1, 47), GetSysColor(COLOR_MENU));
}
