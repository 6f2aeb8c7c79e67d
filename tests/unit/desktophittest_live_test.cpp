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

#include "framework/Handles.h"
#include "utils/DesktopHitTest.h"

namespace {

std::string ToolPath(const char* name)
{
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    path.resize(path.find_last_of('\\')); // ...\tests\unit
    path.resize(path.find_last_of('\\')); // ...\tests
    return path + "\\tools\\" + name;
}

std::string TempFile(const char* name)
{
    char dir[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name + std::to_string(GetCurrentProcessId()) + ".txt";
}

struct ItemBounds {
    int index;
    RECT rect;
};

// A fakedesktop process, ended when the test ends.
class FakeDesktop {
public:
    explicit FakeDesktop(const std::vector<std::string>& captions) : ready_(TempFile("fakedesktop-ready-"))
    {
        DeleteFileA(ready_.c_str());
        std::string command = "\"" + ToolPath("fakedesktop.exe") + "\" --ready \"" + ready_ + "\"";
        for (const auto& c : captions)
            command += " --caption \"" + c + "\"";
        STARTUPINFOA si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            throw std::runtime_error("cannot start " + command);
        process_.Reset(pi.hProcess);
        CloseHandle(pi.hThread);
        pid_ = pi.dwProcessId;
    }
    ~FakeDesktop()
    {
        TerminateProcess(process_.Get(), 0);
        WaitForSingleObject(process_.Get(), 5000);
        DeleteFileA(ready_.c_str());
    }

    // Polls for the ready file and the window; the item bounds it lists.
    std::vector<ItemBounds> WaitReady()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(ready_);
            if (in && FindDesktopListView())
                return Parse(in);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
    }
    DWORD Pid() const { return pid_; }

private:
    static std::vector<ItemBounds> Parse(std::istream& in)
    {
        std::vector<ItemBounds> result;
        std::string line;
        std::getline(in, line); // pid
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            ItemBounds b{};
            fields >> b.index >> b.rect.left >> b.rect.top >> b.rect.right >> b.rect.bottom;
            result.push_back(b);
        }
        return result;
    }

    std::string ready_;
    fw::KernelHandle process_;
    DWORD pid_ = 0;
};

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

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
