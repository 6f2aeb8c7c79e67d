// The hit test across the process boundary, against a real list view owned by
// the fakedesktop tool in its own process.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/FakeDesktopProcess.h"
#include "utils/DesktopHitTest.h"

namespace {

using namespace testsupport;

TEST(DesktopHitTestLive, ReadsCaptionsFromAListViewInAnotherProcess)
{
    std::string longCaption;
    for (int i = 0; i < 300; ++i)
        longCaption += static_cast<char>('A' + i % 26);
    const std::vector<std::string> captions = {"Alpha document.txt", longCaption, "Third"};
    ASSERT_EQ(FindDesktopListView(), nullptr) << "a Progman window exists before the test";
    FakeDesktop desktop(captions);
    const std::vector<ItemBounds> items = desktop.WaitReady();
    ASSERT_EQ(items.size(), captions.size());

    const HWND listView = FindDesktopListView();
    DWORD owner = 0;
    GetWindowThreadProcessId(listView, &owner);
    EXPECT_EQ(owner, desktop.Pid());
    char className[64] = {};
    GetClassNameA(listView, className, sizeof(className));
    EXPECT_STREQ(className, "SysListView32");

    const std::vector<std::string> expected = {"Alpha document.txt", longCaption.substr(0, 254), "Third"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const POINT p = Centre(items[i].rect);
        EXPECT_EQ(DesktopItemTextAt(p.x, p.y), expected[i]) << "item " << i << " at " << p.x << "," << p.y;
    }
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(DesktopItemTextAt(w - 5, h - 5), "");
    EXPECT_EQ(CurrentRemoteState().process, nullptr);
    EXPECT_EQ(CurrentRemoteState().buffer, 0u);
}

TEST(DesktopHitTestLive, NoDesktopWindowGivesEmpty)
{
    ASSERT_EQ(FindDesktopListView(), nullptr);
    EXPECT_EQ(DesktopItemTextAt(10, 10), "");
}

} // namespace
