#include <gtest/gtest.h>

#include <windows.h>

#include "framework/PopupMenu.h"

namespace {
// What the open menu's owner looked like, seen from inside the menu's loop.
struct WhileOpen {
    bool seen = false;
    bool ownerVisible = false;
    RECT ownerRect{};
    HWND foreground = nullptr;
};

HWND g_owner = nullptr;
WhileOpen g_seen;
bool g_choose = false;

// Runs inside TrackPopupMenu's loop: notes the owner, then closes the menu by Esc's way
// (EndMenu) or chooses the first item with the keys.
void CALLBACK CloseFromInside(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    g_seen.seen = true;
    g_seen.ownerVisible = IsWindowVisible(g_owner) != FALSE;
    GetWindowRect(g_owner, &g_seen.ownerRect);
    g_seen.foreground = GetForegroundWindow();
    if (!g_choose) {
        EndMenu();
        return;
    }
    const HWND open = FindWindowA("#32768", nullptr);
    PostMessageA(open, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(open, WM_KEYDOWN, VK_RETURN, 0);
}

struct Outcome {
    int closedWithoutCommand = 0;
    int clicksDuringPopup = 0;
    int clicks = 0;
    HWND foregroundAtClose = nullptr;
};

Outcome OpenAndClose(bool choose)
{
    fw::PopupMenu menu;
    Outcome outcome;
    menu.Add("A", "A").OnClick = [&] { ++outcome.clicks; };
    menu.Add("B", "B");
    menu.OnClosedWithoutCommand = [&] {
        ++outcome.closedWithoutCommand;
        outcome.foregroundAtClose = GetForegroundWindow();
    };
    g_owner = menu.OwnerWindow();
    g_seen = {};
    g_choose = choose;
    SetTimer(nullptr, 0, 300, CloseFromInside);
    menu.Popup(120, 140);
    outcome.clicksDuringPopup = outcome.clicks;
    EXPECT_TRUE(g_seen.seen) << "the menu closed before the timer ran";
    EXPECT_TRUE(g_seen.ownerVisible) << "a hidden owner gets no keys under Wine";
    EXPECT_EQ(g_seen.ownerRect.left, 120);
    EXPECT_EQ(g_seen.ownerRect.top, 140);
    EXPECT_EQ(g_seen.ownerRect.right - g_seen.ownerRect.left, 1);
    EXPECT_EQ(g_seen.ownerRect.bottom - g_seen.ownerRect.top, 1);
    EXPECT_EQ(g_seen.foreground, g_owner);
    EXPECT_FALSE(IsWindowVisible(g_owner)) << "the owner stays shown after the menu closed";
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    return outcome;
}
} // namespace

TEST(ClosingPopupMenu, ClosedWithNothingChosenItTellsItsHandlerWhileTheOwnerHoldsTheForeground)
{
    const Outcome outcome = OpenAndClose(false);
    EXPECT_EQ(outcome.closedWithoutCommand, 1);
    EXPECT_EQ(outcome.foregroundAtClose, g_owner);
    EXPECT_EQ(outcome.clicks, 0);
}

TEST(ClosingPopupMenu, AnItemChosenByKeysIsClickedFromTheMessageLoopAndTheHandlerIsNotCalled)
{
    const Outcome outcome = OpenAndClose(true);
    EXPECT_EQ(outcome.closedWithoutCommand, 0);
    EXPECT_EQ(outcome.clicksDuringPopup, 0);
    EXPECT_EQ(outcome.clicks, 1);
}
