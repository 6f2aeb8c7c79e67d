// The two states a form can take for an overlay that is off: click-through (WS_EX_TRANSPARENT on
// its layered window, before and after the window exists) and shown without activation (the
// window that had the keyboard keeps it, as the foreground window, for Show, SetVisible and
// BringToFront alike).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "framework/Application.h"
#include "framework/Form.h"

namespace {

class FormShow : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_.Initialize();
        app_.OnException = [](const std::string& message) { ADD_FAILURE() << "error box: " << message; };
    }

    static bool IsAbove(HWND upper, HWND lower)
    {
        for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
            if (w == lower)
                return true;
        }
        return false;
    }

    static LONG ExStyle(fw::Form& form) { return GetWindowLongA(form.Handle(), GWL_EXSTYLE); }

    // A plain form in the foreground, as the window the user types in.
    void ShowFront()
    {
        front_.SetCaption("Front");
        front_.SetBounds(10, 10, 200, 100);
        front_.Show();
        SetForegroundWindow(front_.Handle());
        app_.ProcessMessages();
        ASSERT_EQ(GetForegroundWindow(), front_.Handle());
    }

    fw::Application app_;
    fw::Form front_;
};

TEST_F(FormShow, ClickThroughSetsAndClearsTransparentOnTheLayeredWindow)
{
    fw::Form before;
    before.SetAlphaBlend(true);
    before.SetClickThrough(true);
    EXPECT_EQ(ExStyle(before) & (WS_EX_LAYERED | WS_EX_TRANSPARENT), WS_EX_LAYERED | WS_EX_TRANSPARENT)
        << "not click-through when created so";

    fw::Form after;
    after.SetAlphaBlend(true);
    EXPECT_EQ(ExStyle(after) & WS_EX_TRANSPARENT, 0);
    after.SetClickThrough(true);
    EXPECT_NE(ExStyle(after) & WS_EX_TRANSPARENT, 0);
    EXPECT_TRUE(after.ClickThrough());
    after.SetClickThrough(false);
    EXPECT_EQ(ExStyle(after) & WS_EX_TRANSPARENT, 0);
    EXPECT_NE(ExStyle(after) & WS_EX_LAYERED, 0) << "the layered style went with it";
}

TEST_F(FormShow, AFormThatDoesNotActivateOnShowLeavesTheForegroundWhereItWas)
{
    ShowFront();
    fw::Form overlay;
    overlay.SetAlphaBlend(true);
    overlay.SetAlphaBlendValue(0);
    overlay.SetBounds(0, 0, 300, 200);
    overlay.SetShowActivates(false);
    overlay.Show();
    overlay.BringToFront();
    app_.ProcessMessages();
    EXPECT_TRUE(IsWindowVisible(overlay.Handle()));
    EXPECT_EQ(GetForegroundWindow(), front_.Handle());
    EXPECT_EQ(GetActiveWindow(), front_.Handle());
    // Above the window in front all the same: shown over it, not behind it.
    EXPECT_TRUE(IsAbove(overlay.Handle(), front_.Handle()));

    overlay.Hide();
    overlay.SetShowActivates(true);
    overlay.Show();
    app_.ProcessMessages();
    EXPECT_EQ(GetActiveWindow(), overlay.Handle()) << "a form that activates on show did not";
}

} // namespace
