// The launcher with its real ports: the cursor over an icon of the fakedesktop
// tool, the real hit test, the shell list of the prefix's desktop folder and
// the shell's launch of a harmless program.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "forms/DesktopLauncher.h"
#include "forms/Win32LauncherPort.h"
#include "framework/Handles.h"
#include "framework/Screen.h"
#include "framework/ShellList.h"
#include "tests/unit/FakeDesktopProcess.h"

namespace {

using namespace testsupport;

std::string DesktopDirectory()
{
    char path[MAX_PATH] = {};
    SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE);
    return path;
}

bool WaitForFile(const std::string& path)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Records the cursor changes and the launches, passes everything else to the system.
class ObservedSystem : public Win32LauncherPort {
public:
    std::vector<int> cursors;
    std::vector<std::string> executed;
    void SetCursor(int cursor) override
    {
        cursors.push_back(cursor);
        Win32LauncherPort::SetCursor(cursor);
    }
    void Execute(HWND owner, const char* verb, const char* file, const char* parameters, const char* directory,
                 int show) override
    {
        executed.push_back(file);
        Win32LauncherPort::Execute(owner, verb, file, parameters, directory, show);
    }
};

TEST(DesktopLauncherLive, DoubleClickOverAProgramIconRunsIt)
{
    fw::ComApartment com;
    const std::string name = "launched" + std::to_string(GetCurrentProcessId()) + ".exe";
    const std::string program = DesktopDirectory() + "\\" + name;
    ASSERT_TRUE(CopyFileA(ToolPath("touchmarker.exe").c_str(), program.c_str(), FALSE));

    fw::ShellList list;
    list.SetSpecialFolder(fw::SF_DESKTOP);
    ASSERT_EQ(FindDesktopListView(), nullptr);
    FakeDesktop desktop({}); // the desktop folder's own items
    const std::vector<ItemBounds> items = desktop.WaitReady();
    const ItemBounds* icon = nullptr;
    for (const auto& item : items)
        if (item.caption == name)
            icon = &item;
    ASSERT_NE(icon, nullptr) << "the fake desktop does not show " << name;
    const POINT p = Centre(icon->rect);
    ASSERT_TRUE(SetCursorPos(p.x, p.y));

    ShellListLauncherAdapter adapter(list);
    ObservedSystem system;
    bool launching = false;
    const auto start = std::chrono::steady_clock::now();
    LaunchDesktopItemAtCursor(launching, nullptr, adapter, system);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_FALSE(launching);
    EXPECT_TRUE(WaitForFile(program + ".ran")) << "the program did not run";
    EXPECT_EQ(system.cursors, (std::vector<int>{fw::kCursorHourGlass, fw::kCursorDefault}));
    EXPECT_EQ(fw::Screen::Cursor(), fw::kCursorDefault);
    EXPECT_TRUE(system.executed.empty()) << "a program goes to the list's default command";
    EXPECT_GE(took, std::chrono::milliseconds(300));
    EXPECT_EQ(list.SpecialFolder(), fw::SF_DESKTOP);

    DeleteFileA((program + ".ran").c_str());
    DeleteFileA(program.c_str());
}

TEST(DesktopLauncherLive, PathAndAttributesOfADesktopItem)
{
    fw::ComApartment com;
    fw::ShellList list;
    list.SetSpecialFolder(fw::SF_DESKTOP);
    Win32LauncherPort system;
    const std::string dir = DesktopDirectory();
    int checked = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const std::string path = system.PathFromIdList(list.Items(i).IdList());
        if (list.Items(i).Caption() == "My Computer") {
            EXPECT_EQ(path, "") << "a virtual folder has no path";
        }
        if (path.rfind(dir + "\\", 0) == 0) {
            EXPECT_NE(system.FileAttributes(path), INVALID_FILE_ATTRIBUTES) << path;
            ++checked;
        }
    }
    EXPECT_EQ(system.FileAttributes(""), INVALID_FILE_ATTRIBUTES);
    GTEST_LOG_(INFO) << checked << " desktop files checked";
}

} // namespace
