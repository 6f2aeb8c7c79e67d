// The scope-exit guard: its action runs once however the scope ends, a failure
// of the action at scope exit never replaces the error already leaving, and Run
// reports the action's own failure.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Handles.h"

namespace {

TEST(ScopeExit, RunsOnceWhenTheScopeEndsNormallyOrByAnException)
{
    for (const bool throwing : {false, true}) {
        int runs = 0;
        try {
            const fw::ScopeExit guard([&runs] { ++runs; });
            EXPECT_EQ(runs, 0) << "ran before the scope ended";
            if (throwing)
                throw std::runtime_error("body failed");
        } catch (const std::runtime_error&) {
            EXPECT_TRUE(throwing);
        }
        EXPECT_EQ(runs, 1) << (throwing ? "after an exception" : "after a normal end");
    }
}

TEST(ScopeExit, AnActionThatFailsWhileUnwindingLeavesTheBodysErrorToTheCaller)
{
    std::vector<std::string> steps;
    try {
        const fw::ScopeExit guard([&steps] {
            steps.push_back("action");
            throw std::runtime_error("action failed");
        });
        throw std::runtime_error("body failed");
    } catch (const std::runtime_error& e) {
        steps.push_back(e.what());
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"action", "body failed"}));
}

TEST(ScopeExit, RunReportsTheActionsFailureAndTheScopeEndDoesNotRunItAgain)
{
    int runs = 0;
    try {
        fw::ScopeExit guard([&runs] {
            ++runs;
            throw std::runtime_error("action failed");
        });
        guard.Run();
        ADD_FAILURE() << "Run swallowed the action's error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "action failed");
    }
    EXPECT_EQ(runs, 1);
}

TEST(SavedDc, PutsTheDcsObjectsAndColoursBackWhenTheScopeEnds)
{
    fw::MemoryDc dc(CreateCompatibleDC(nullptr));
    fw::PenHandle pen(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    const HGDIOBJ penBefore = GetCurrentObject(dc.Get(), OBJ_PEN);
    const COLORREF colourBefore = GetTextColor(dc.Get());
    const int modeBefore = GetBkMode(dc.Get());
    {
        const fw::SavedDc saved(dc.Get());
        SelectObject(dc.Get(), pen.Get());
        SetTextColor(dc.Get(), RGB(1, 2, 3));
        SetBkMode(dc.Get(), modeBefore == TRANSPARENT ? OPAQUE : TRANSPARENT);
        ASSERT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), pen.Get());
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), penBefore);
    EXPECT_EQ(GetTextColor(dc.Get()), colourBefore);
    EXPECT_EQ(GetBkMode(dc.Get()), modeBefore);
}

} // namespace
