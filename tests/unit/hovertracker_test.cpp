#include <gtest/gtest.h>

#include "framework/HoverTracker.h"

using fw::HoverChange;

TEST(HoverTracker, EntersOnTheFirstMoveInsideAndLeavesOnTheNotice)
{
    fw::HoverTracker t;
    EXPECT_EQ(t.Move(true), HoverChange::Entered);
    EXPECT_EQ(t.Move(true), HoverChange::None);
    EXPECT_TRUE(t.Inside());
    EXPECT_EQ(t.LeaveNotice(false), HoverChange::Left);
    EXPECT_FALSE(t.Inside());
    EXPECT_EQ(t.LeaveNotice(false), HoverChange::None);
}

TEST(HoverTracker, WhileCapturedTheMovesDecideAndTheNoticeIsIgnored)
{
    fw::HoverTracker t;
    t.Move(true);
    EXPECT_EQ(t.LeaveNotice(true), HoverChange::None);
    EXPECT_TRUE(t.Inside());
    EXPECT_EQ(t.Move(false), HoverChange::Left) << "dragged off while the button is held";
    EXPECT_EQ(t.Move(false), HoverChange::None);
    EXPECT_EQ(t.Move(true), HoverChange::Entered) << "dragged back";
}
