#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/WindowSubclass.h"

namespace {

// Each subclassing procedure of the test logs into the vector that a property
// of the window names while its owner holds it; without one it only forwards.
struct Hook {
    const char* prevProp;
    const char* logProp;
};
constexpr Hook kFirst{"test.First.Previous", "test.First.Log"};
constexpr Hook kSecond{"test.Second.Previous", "test.Second.Log"};

template <const Hook& H>
LRESULT CALLBACK Logging(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (auto* log = static_cast<std::vector<UINT>*>(GetPropA(wnd, H.logProp)))
        log->push_back(msg);
    if (msg == WM_NCDESTROY)
        RemovePropA(wnd, H.logProp);
    return fw::WindowSubclass::CallPrevious(H.prevProp, wnd, msg, wParam, lParam);
}

WNDPROC ProcOf(HWND wnd) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(wnd, GWLP_WNDPROC)); }

std::string TextOf(HWND wnd)
{
    char text[64] = {};
    GetWindowTextA(wnd, text, sizeof text);
    return text;
}

bool Logged(const std::vector<UINT>& log, UINT msg) { return std::find(log.begin(), log.end(), msg) != log.end(); }

class WindowSubclassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit_ = CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, GetModuleHandleA(nullptr),
                                nullptr);
        ASSERT_NE(edit_, nullptr);
        original_ = ProcOf(edit_);
    }
    void TearDown() override
    {
        if (IsWindow(edit_))
            DestroyWindow(edit_);
    }

    template <const Hook& H>
    std::unique_ptr<fw::WindowSubclass> Install(std::vector<UINT>& log)
    {
        SetPropA(edit_, H.logProp, &log);
        return std::make_unique<fw::WindowSubclass>(edit_, &Logging<H>, H.prevProp);
    }
    template <const Hook& H>
    void Uninstall(std::unique_ptr<fw::WindowSubclass>& subclass)
    {
        RemovePropA(edit_, H.logProp);
        subclass.reset();
    }

    HWND edit_ = nullptr;
    WNDPROC original_ = nullptr;
};

TEST_F(WindowSubclassTest, TheSubclassSeesTheMessagesAndTheControlStillHandlesThem)
{
    std::vector<UINT> log;
    auto subclass = Install<kFirst>(log);
    EXPECT_EQ(ProcOf(edit_), &Logging<kFirst>);
    SetWindowTextA(edit_, "through the chain");
    EXPECT_TRUE(Logged(log, WM_SETTEXT));
    // The edit's own procedure stored the text and answers for it.
    EXPECT_EQ(TextOf(edit_), "through the chain");
    EXPECT_TRUE(Logged(log, WM_GETTEXT));
}

TEST_F(WindowSubclassTest, RemovingItGivesTheWindowItsOriginalProcedureBack)
{
    std::vector<UINT> log;
    auto subclass = Install<kFirst>(log);
    subclass->Remove();
    EXPECT_FALSE(subclass->Installed());
    EXPECT_EQ(ProcOf(edit_), original_);
    EXPECT_EQ(GetPropA(edit_, kFirst.prevProp), nullptr);
    log.clear();
    SetWindowTextA(edit_, "direct");
    EXPECT_FALSE(Logged(log, WM_SETTEXT));
    EXPECT_EQ(TextOf(edit_), "direct");
}

TEST_F(WindowSubclassTest, ACoveredSubclassKeepsForwardingUntilTheWindowIsDestroyed)
{
    std::vector<UINT> first;
    std::vector<UINT> second;
    auto lower = Install<kFirst>(first);
    auto upper = Install<kSecond>(second);
    // Putting the original back now would cut the upper subclass out.
    Uninstall<kFirst>(lower);
    EXPECT_EQ(ProcOf(edit_), &Logging<kSecond>);
    SetWindowTextA(edit_, "still chained");
    EXPECT_TRUE(Logged(second, WM_SETTEXT));
    EXPECT_FALSE(Logged(first, WM_SETTEXT));
    EXPECT_EQ(TextOf(edit_), "still chained");

    // The upper one, removed later, restores what it found: the lower forwarder.
    Uninstall<kSecond>(upper);
    EXPECT_EQ(ProcOf(edit_), &Logging<kFirst>);
    SetWindowTextA(edit_, "forwarded");
    EXPECT_EQ(TextOf(edit_), "forwarded");

    std::vector<UINT> last;
    SetPropA(edit_, kFirst.logProp, &last);
    DestroyWindow(edit_);
    EXPECT_TRUE(Logged(last, WM_NCDESTROY));
}

TEST_F(WindowSubclassTest, AWindowDestroyedFirstLeavesNothingToGiveBack)
{
    std::vector<UINT> log;
    auto subclass = Install<kFirst>(log);
    DestroyWindow(edit_);
    EXPECT_TRUE(Logged(log, WM_NCDESTROY));
    subclass->Remove();
    EXPECT_FALSE(subclass->Installed());
}

} // namespace
