/*
 * Checks how an action runs its handler and how its state reaches the menu items linked to it.
 * Linking copies the current state into the item, later setters push each change on, and a click
 * on a linked item travels back to the action. Either side may be destroyed first, so both have to
 * drop the link.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/ActionList.h"
#include "framework/PopupMenu.h"

TEST(ActionList, FindsActionsByName)
{
    fw::ActionList list;
    // The reference is held across a second Add and its address compared afterwards, so growing
    // the list must not move actions already in it.
    fw::Action& a = list.Add("acActive");
    list.Add("acExit");
    EXPECT_EQ(list.Find("acActive"), &a);
    EXPECT_EQ(list.Find("acNone"), nullptr);
    EXPECT_EQ(list.Actions().size(), 2u);
}

TEST(ActionList, ExecuteRunsTheHandlerOnlyWhileEnabled)
{
    fw::Action a("acHelp");
    int runs = 0;
    EXPECT_FALSE(a.Execute());
    a.OnExecute = [&] { ++runs; };
    EXPECT_TRUE(a.Execute());
    a.SetEnabled(false);
    EXPECT_FALSE(a.Execute());
    EXPECT_EQ(runs, 1);
}

TEST(ActionList, LinkedItemTakesTheActionsStateAndFollowsItsChanges)
{
    fw::PopupMenu menu;
    fw::Action a("acQnA");
    a.SetCaption("Q&&A Board");
    a.SetImageIndex(5);
    // State set before linking has to arrive through AddAction itself, since no setter runs
    // between here and the checks.
    fw::MenuItem& item = menu.AddAction("QA1", a);
    EXPECT_EQ(item.Caption(), "Q&&A Board");
    EXPECT_EQ(item.ImageIndex(), 5);
    EXPECT_FALSE(item.Checked());

    a.SetChecked(true);
    a.SetCaption("Board");
    a.SetImageIndex(4);
    a.SetEnabled(false);
    a.SetVisible(false);
    EXPECT_TRUE(item.Checked());
    EXPECT_EQ(item.Caption(), "Board");
    EXPECT_EQ(item.ImageIndex(), 4);
    EXPECT_FALSE(item.Enabled());
    EXPECT_FALSE(item.Visible());
}

TEST(ActionList, ClickingALinkedItemExecutesTheActionNotOnClick)
{
    fw::PopupMenu menu;
    fw::Action a("acAbout");
    int executed = 0, clicked = 0;
    a.OnExecute = [&] { ++executed; };
    fw::MenuItem& item = menu.AddAction("About1", a);
    item.OnClick = [&] { ++clicked; };
    item.Click();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(clicked, 0);

    fw::MenuItem& plain = menu.Add("Plain1", "Plain");
    plain.OnClick = [&] { ++clicked; };
    plain.Click();
    EXPECT_EQ(clicked, 1);
}

TEST(ActionList, ItemsForgetADestroyedActionAndActionsADestroyedItem)
{
    auto menu = std::make_unique<fw::PopupMenu>();
    auto a = std::make_unique<fw::Action>("acOption");
    fw::MenuItem& item = menu->AddAction("Option1", *a);
    // The action goes first here; the item outlives it and must not keep a dangling pointer.
    a.reset();
    EXPECT_EQ(item.GetAction(), nullptr);
    item.Click(); // no action left: nothing to run, no crash

    fw::Action b("acExit");
    menu->AddAction("Exit1", b);
    menu.reset();
    b.SetCaption("Exit"); // would reach a destroyed item if it were still linked
    EXPECT_EQ(b.Caption(), "Exit");
}
