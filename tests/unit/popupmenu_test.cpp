#include <windows.h>

#include <gtest/gtest.h>

#include "framework/Handles.h"
#include "framework/PopupMenu.h"

TEST(PopupMenu, MeasureItemGivesTheStandardSizeToTheItemsEvent)
{
    fw::PopupMenu menu;
    menu.SetOwnerDraw(true);
    fw::MenuItem& item = menu.Add("Help1", "Help");
    fw::MenuItem& line = menu.AddLine("N1");
    int seenW = -1, seenH = -1;
    item.OnMeasureItem = [&](fw::MenuItem&, HDC, int& w, int& h) {
        seenW = w;
        seenH = h;
        w += 31;
    };
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, item.Command(), 0, 0, 0};
    EXPECT_TRUE(SendMessageA(menu.OwnerWindow(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)));
    EXPECT_GT(seenW, 0);
    EXPECT_GE(seenH, 19); // room for a 16-pixel image
    EXPECT_EQ(static_cast<int>(mis.itemWidth), seenW + 31);
    EXPECT_EQ(static_cast<int>(mis.itemHeight), seenH);

    MEASUREITEMSTRUCT sep{ODT_MENU, 0, line.Command(), 0, 0, 0};
    SendMessageA(menu.OwnerWindow(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&sep));
    EXPECT_EQ(static_cast<int>(sep.itemHeight), fw::MenuItemPainter::kSeparatorHeight);
}

TEST(PopupMenu, DrawItemReachesTheItemWithRectAndState)
{
    fw::PopupMenu menu;
    menu.SetOwnerDraw(true);
    fw::MenuItem& item = menu.Add("Exit1", "Exit");
    RECT seen{};
    fw::OwnerDrawState state;
    item.OnAdvancedDrawItem = [&](fw::MenuItem&, HDC, const RECT& r, fw::OwnerDrawState s) {
        seen = r;
        state = s;
    };
    fw::MemoryDc dc(CreateCompatibleDC(nullptr));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = item.Command();
    dis.itemState = ODS_SELECTED | ODS_CHECKED;
    dis.hDC = dc.Get();
    dis.rcItem = {3, 160, 145, 179};
    EXPECT_TRUE(SendMessageA(menu.OwnerWindow(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis)));
    EXPECT_EQ(seen.top, 160);
    EXPECT_EQ(seen.right, 145);
    EXPECT_TRUE(state.selected);
    EXPECT_TRUE(state.checked);
    EXPECT_FALSE(state.disabled);
}

TEST(PopupMenu, TheChosenCommandClicksItsItem)
{
    fw::PopupMenu menu;
    int first = 0, second = 0;
    menu.Add("A", "A").OnClick = [&] { ++first; };
    fw::MenuItem& b = menu.Add("B", "B");
    b.OnClick = [&] { ++second; };
    SendMessageA(menu.OwnerWindow(), WM_COMMAND, MAKEWPARAM(b.Command(), 0), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(PopupMenu, StandardPaintingHighlightsTheSelectedItem)
{
    fw::PopupMenu menu;
    fw::MenuItem& item = menu.Add("About1", "About");
    fw::WindowDc screen(nullptr);
    fw::MemoryDc dc(CreateCompatibleDC(screen.Get()));
    fw::BitmapHandle bmp(CreateCompatibleBitmap(screen.Get(), 120, 40));
    fw::SelectedObject sel(dc.Get(), bmp.Get());
    fw::OwnerDrawState selected;
    selected.selected = true;
    item.PaintStandard(dc.Get(), RECT{0, 0, 120, 19}, selected);
    item.PaintStandard(dc.Get(), RECT{0, 19, 120, 38}, fw::OwnerDrawState{});
    EXPECT_EQ(GetPixel(dc.Get(), 118, 1), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(dc.Get(), 118, 20), GetSysColor(COLOR_MENU));
}
