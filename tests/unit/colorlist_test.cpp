#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ColorList.h"

namespace {

struct Row {
    std::string Key;
    fw::Color Value;
    std::string Name;
};

const std::vector<Row> kExpectedMap = {
    {"clBlack", 0x000000, "Black"},
    {"clMaroon", 0x000080, "Maroon"},
    {"clGreen", 0x008000, "Green"},
    {"clOlive", 0x008080, "Olive green"},
    {"clNavy", 0x800000, "Navy blue"},
    {"clPurple", 0x800080, "Purple"},
    {"clTeal", 0x808000, "Teal"},
    {"clGray", 0x808080, "Gray"},
    {"clSilver", 0xC0C0C0, "Silver"},
    {"clRed", 0x0000FF, "Red"},
    {"clLime", 0x00FF00, "Lime"},
    {"clYellow", 0x00FFFF, "Yellow"},
    {"clBlue", 0xFF0000, "Blue"},
    {"clFuchsia", 0xFF00FF, "Fuchsia"},
    {"clAqua", 0xFFFF00, "Aqua"},
    {"clWhite", 0xFFFFFF, "White"},
    {"clMoneyGreen", 0xC0DCC0, "Money green"},
    {"clSkyBlue", 0xF0CAA6, "Sky blue"},
    {"clCream", 0xF0FBFF, "Cream"},
    {"clMedGray", 0xA4A0A0, "Medium gray"},
    {"clScrollBar", fw::SystemColor(0), "Scrollbar"},
    {"clBackground", fw::SystemColor(1), "Desktop background"},
    {"clActiveCaption", fw::SystemColor(2), "Active window title bar"},
    {"clInactiveCaption", fw::SystemColor(3), "Inactive window title bar"},
    {"clMenu", fw::SystemColor(4), "Menu background"},
    {"clWindow", fw::SystemColor(5), "Window background"},
    {"clWindowFrame", fw::SystemColor(6), "Window frame"},
    {"clMenuText", fw::SystemColor(7), "Menu text"},
    {"clWindowText", fw::SystemColor(8), "Window text"},
    {"clCaptionText", fw::SystemColor(9), "Active window title bar text"},
    {"clActiveBorder", fw::SystemColor(10), "Active window border"},
    {"clInactiveBorder", fw::SystemColor(11), "Inactive window border"},
    {"clAppWorkSpace", fw::SystemColor(12), "Application workspace"},
    {"clHighlight", fw::SystemColor(13), "Selection background"},
    {"clHighlightText", fw::SystemColor(14), "Selection text"},
    {"clBtnFace", fw::SystemColor(15), "Button face"},
    {"clBtnShadow", fw::SystemColor(16), "Button shadow"},
    {"clGrayText", fw::SystemColor(17), "Dimmed text"},
    {"clBtnText", fw::SystemColor(18), "Button text"},
    {"clInactiveCaptionText", fw::SystemColor(19), "Inactive window title bar text"},
    {"clBtnHighlight", fw::SystemColor(20), "Button highlight"},
    {"cl3DDkShadow", fw::SystemColor(21), "Dark shadow 3D elements"},
    {"cl3DLight", fw::SystemColor(22), "Highlight 3D elements"},
    {"clInfoText", fw::SystemColor(23), "Tooltip text"},
    {"clInfoBk", fw::SystemColor(24), "Tooltip background"},
    {"clGradientActiveCaption", fw::SystemColor(27), "Gradient Active Caption"},
    {"clGradientInactiveCaption", fw::SystemColor(28), "Gradient Inactive Caption"},
    {"clHotLight", fw::SystemColor(26), "Hot Light"},
    {"clMenuBar", fw::SystemColor(30), "Menu Bar"},
    {"clMenuHighlight", fw::SystemColor(29), "Menu Highlight"},
};

} // namespace

TEST(ColorNameMap, HoldsTheTwentyColoursThenThirtySystemColoursInOrder)
{
    const auto map = fw::ColorNameMap();
    ASSERT_EQ(map.size(), kExpectedMap.size());
    for (std::size_t i = 0; i < map.size(); ++i) {
        SCOPED_TRACE(kExpectedMap[i].Key);
        EXPECT_EQ(map[i].key, kExpectedMap[i].Key);
        EXPECT_EQ(map[i].value, kExpectedMap[i].Value);
        EXPECT_EQ(map[i].name, kExpectedMap[i].Name);
    }
}

TEST(ColorNameMap, LooksUpKeysAndNamesByValue)
{
    for (const Row& row : kExpectedMap) {
        SCOPED_TRACE(row.Key);
        EXPECT_EQ(fw::ColorKeyOf(row.Value), row.Key);
        EXPECT_EQ(fw::ColorNameOf(row.Value), row.Name);
    }
    EXPECT_EQ(fw::ColorNameOf(static_cast<fw::Color>(0xFF00000Fu)), "Button face");
    EXPECT_FALSE(fw::ColorKeyOf(0x123456).has_value());
    EXPECT_FALSE(fw::ColorNameOf(fw::SystemColor(25)).has_value());
}

TEST(StandardColors, AreTheFirstTwentyEntriesOfTheMap)
{
    const auto colors = fw::StandardColors();
    ASSERT_EQ(colors.size(), 20u);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        EXPECT_EQ(colors[i].key, kExpectedMap[i].Key);
        EXPECT_EQ(colors[i].value, kExpectedMap[i].Value);
    }
}

TEST(ColorListModel, FillsTheTwentyEntriesAndSelectsBlackAsAChange)
{
    fw::ColorListModel model;
    EXPECT_EQ(model.SelectedColor(), 0);
    EXPECT_EQ(model.SelectedIndex(), fw::ColorListModel::kNoSelection);
    EXPECT_TRUE(model.Fill());
    ASSERT_EQ(model.Items().size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(model.Items()[i].value, kExpectedMap[i].Value);
        EXPECT_EQ(model.Items()[i].text, kExpectedMap[i].Name);
        EXPECT_EQ(model.DisplayName(static_cast<int>(i)), kExpectedMap[i].Name);
    }
    EXPECT_EQ(model.SelectedIndex(), 0);
    EXPECT_EQ(model.SelectedColor(), 0);
}

TEST(ColorListModel, SelectingAListedColourChangesOnlyWhenAnotherEntryWasSelected)
{
    fw::ColorListModel model;
    model.Fill();
    EXPECT_FALSE(model.SelectColor(0x000000)) << "black is selected already";
    EXPECT_TRUE(model.SelectColor(0x800000));
    EXPECT_EQ(model.SelectedIndex(), 4);
    EXPECT_EQ(model.DisplayName(model.SelectedIndex()), "Navy blue");
    EXPECT_FALSE(model.SelectColor(0x800000));
    EXPECT_EQ(model.Items().size(), 20u);
}

TEST(ColorListModel, AnUnlistedRgbValueAppendsOneCustomEntry)
{
    fw::ColorListModel model;
    model.Fill();
    EXPECT_TRUE(model.SelectColor(0x123456));
    ASSERT_EQ(model.Items().size(), 21u);
    EXPECT_EQ(model.Items()[20].text, "Custom");
    EXPECT_EQ(model.Items()[20].value, 0x123456);
    EXPECT_EQ(model.SelectedIndex(), 20);
    EXPECT_EQ(model.SelectedColor(), 0x123456);
    EXPECT_EQ(model.DisplayName(20), "Custom");
    // The same value again finds the entry it added.
    EXPECT_FALSE(model.SelectColor(0x123456));
    EXPECT_EQ(model.Items().size(), 21u);
}

TEST(ColorListModel, ASystemColourIsACustomEntryPaintedWithItsSystemName)
{
    fw::ColorListModel model;
    model.Fill();
    const auto btnFace = static_cast<fw::Color>(0xFF00000Fu);
    EXPECT_TRUE(model.SelectColor(btnFace));
    ASSERT_EQ(model.Items().size(), 21u);
    EXPECT_EQ(model.Items()[20].text, "Custom");
    EXPECT_EQ(model.DisplayName(20), "Button face");
    EXPECT_EQ(model.SelectedColor(), btnFace);
}

TEST(ColorListModel, PickingAnEntryByPositionIsAChangeUnlessItIsSelected)
{
    fw::ColorListModel model;
    model.Fill();
    EXPECT_TRUE(model.SelectIndex(9));
    EXPECT_EQ(model.SelectedColor(), 0x0000FF);
    EXPECT_FALSE(model.SelectIndex(9));
    EXPECT_FALSE(model.SelectIndex(-1));
    EXPECT_FALSE(model.SelectIndex(20));
    EXPECT_EQ(model.SelectedColor(), 0x0000FF);
}
