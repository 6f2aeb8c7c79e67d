// The shell list over the Wine prefix's real desktop folder.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "framework/Handles.h"
#include "framework/ShellList.h"

namespace {

using namespace fw;

std::string ToolPath(const char* name)
{
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    path.resize(path.find_last_of('\\'));
    path.resize(path.find_last_of('\\'));
    return path + "\\tools\\" + name;
}

std::string DesktopDirectory()
{
    char path[MAX_PATH] = {};
    SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE);
    return path;
}

bool WaitForFile(const std::string& path, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int IndexOf(ShellList& list, const std::string& caption)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i).Caption() == caption)
            return i;
    return -1;
}

// Files this test puts on the desktop, removed afterwards.
class ShellListTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string tag = std::to_string(GetCurrentProcessId());
        desktop_ = DesktopDirectory();
        ASSERT_FALSE(desktop_.empty());
        folderName_ = "folder" + tag;
        folder_ = desktop_ + "\\" + folderName_;
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
        inner_ = folder_ + "\\inner.txt";
        WriteFile(inner_);
        programName_ = "marker" + tag + ".exe";
        program_ = desktop_ + "\\" + programName_;
        ASSERT_TRUE(CopyFileA(ToolPath("touchmarker.exe").c_str(), program_.c_str(), FALSE)) << ToolPath("touchmarker.exe");
    }
    void TearDown() override
    {
        DeleteFileA((program_ + ".ran").c_str());
        DeleteFileA(program_.c_str());
        DeleteFileA(inner_.c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    static void WriteFile(const std::string& path)
    {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        CloseHandle(f);
    }

    ComApartment com_;
    std::string desktop_, folder_, folderName_, inner_, program_, programName_;
};

TEST_F(ShellListTest, ListsTheDesktopFolderWithItsFilesAndShellItems)
{
    ShellList list;
    list.SetSpecialFolder(SF_DESKTOP);
    EXPECT_EQ(list.SpecialFolder(), SF_DESKTOP);
    EXPECT_GE(IndexOf(list, folderName_), 0);
    EXPECT_GE(IndexOf(list, programName_), 0);
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_NE(list.Items(i).IdList(), nullptr);
        EXPECT_FALSE(list.Items(i).Caption().empty());
    }
}

TEST_F(ShellListTest, LocatesWinesSpecialFoldersOnTheDesktop)
{
    ShellList list;
    list.SetSpecialFolder(SF_DESKTOP);
    // Wine's own desktop items.
    const struct {
        const char* caption;
        TSpecialFolder kind;
    } cases[] = {{"My Computer", SF_DRIVES}, {"Documents", SF_PERSONAL}, {"Trash", SF_BITBUCKET}};
    for (const auto& c : cases) {
        const int index = IndexOf(list, c.caption);
        ASSERT_GE(index, 0) << c.caption;
        EXPECT_EQ(list.ItemSpecialFolder(list.Items(index)), c.kind) << c.caption;
    }
    EXPECT_EQ(list.ItemSpecialFolder(list.Items(IndexOf(list, programName_))), SF_FILESYSTEMFOLDER);
    EXPECT_EQ(list.ItemSpecialFolder(list.Items(IndexOf(list, folderName_))), SF_FILESYSTEMFOLDER);
}

TEST_F(ShellListTest, SelectingAnItemDropsTheOtherSelection)
{
    ShellList list;
    list.SetSpecialFolder(SF_DESKTOP);
    ASSERT_GE(list.Count(), 2);
    list.SetSelected(list.Items(0), true);
    list.SetSelected(list.Items(1), true);
    EXPECT_FALSE(list.Items(0).Selected());
    EXPECT_TRUE(list.Items(1).Selected());
}

TEST_F(ShellListTest, DefaultCommandWithoutAMenuDefaultRunsTheItemThroughItsIdList)
{
    ShellList list;
    list.SetSpecialFolder(SF_DESKTOP);
    const int index = IndexOf(list, programName_);
    ASSERT_GE(index, 0);

    // What makes the fallback necessary here: Wine's context menu has no default command.
    ComPtr<IShellFolder> desktop;
    ASSERT_HRESULT_SUCCEEDED(SHGetDesktopFolder(desktop.Put()));
    LPCITEMIDLIST child = list.Items(index).IdList();
    ComPtr<IContextMenu> menu;
    ASSERT_HRESULT_SUCCEEDED(desktop->GetUIObjectOf(nullptr, 1, &child, IID_IContextMenu, nullptr, menu.PutVoid()));
    MenuHandle popup(CreatePopupMenu());
    menu->QueryContextMenu(popup.Get(), 0, 1, 0x7FFF, CMF_DEFAULTONLY);
    const bool wineHasNoDefault = GetMenuDefaultItem(popup.Get(), FALSE, 0) == static_cast<UINT>(-1);

    list.SetSelected(list.Items(index), true);
    EXPECT_TRUE(list.InvokeOnSelection("default"));
    EXPECT_TRUE(WaitForFile(program_ + ".ran", std::chrono::seconds(20))) << "the program did not run";
    EXPECT_EQ(list.SpecialFolder(), SF_DESKTOP);
    if (!wineHasNoDefault)
        GTEST_LOG_(INFO) << "this shell has a default command; the fallback was not needed";
}

TEST_F(ShellListTest, DefaultCommandOnAFolderBrowsesIntoIt)
{
    ShellList list;
    list.SetSpecialFolder(SF_DESKTOP);
    const int index = IndexOf(list, folderName_);
    ASSERT_GE(index, 0);
    list.SetSelected(list.Items(index), true);
    EXPECT_TRUE(list.InvokeOnSelection("default"));
    EXPECT_NE(list.SpecialFolder(), SF_DESKTOP);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0).Caption(), "inner.txt");

    list.SetSpecialFolder(SF_DESKTOP);
    EXPECT_EQ(list.SpecialFolder(), SF_DESKTOP);
    EXPECT_GE(IndexOf(list, folderName_), 0);
}

TEST_F(ShellListTest, NothingSelectedOrAnotherVerbDoesNothing)
{
    ShellList list;
    list.SetSpecialFolder(SF_DESKTOP);
    EXPECT_FALSE(list.InvokeOnSelection("default"));
    list.SetSelected(list.Items(IndexOf(list, programName_)), true);
    EXPECT_FALSE(list.InvokeOnSelection("open"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(GetFileAttributesA((program_ + ".ran").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ShellListTest, SettingTheFolderReadsItsItemsAnew)
{
    ShellList list;
    list.SetSpecialFolder(SF_DESKTOP);
    const std::string added = desktop_ + "\\added" + std::to_string(GetCurrentProcessId()) + ".txt";
    WriteFile(added);
    EXPECT_LT(IndexOf(list, "added" + std::to_string(GetCurrentProcessId()) + ".txt"), 0);
    list.SetSpecialFolder(SF_DESKTOP);
    EXPECT_GE(IndexOf(list, "added" + std::to_string(GetCurrentProcessId()) + ".txt"), 0);
    DeleteFileA(added.c_str());
}

TEST(SpecialFolders, EachKindStandsForItsCsidl)
{
    const struct {
        TSpecialFolder kind;
        int position;
        int csidl;
    } cases[] = {
        {SF_FILESYSTEMFOLDER, 0, -1},
        {SF_BITBUCKET, 1, CSIDL_BITBUCKET},
        {SF_CONTROLS, 2, CSIDL_CONTROLS},
        {SF_DESKTOP, 3, CSIDL_DESKTOP},
        {SF_DRIVES, 5, CSIDL_DRIVES},
        {SF_NETWORK, 8, CSIDL_NETWORK},
        {SF_PERSONAL, 9, CSIDL_PERSONAL},
        {SF_COMMON_DESKTOPDIRECTORY, 20, CSIDL_COMMON_DESKTOPDIRECTORY},
        {SF_COMMON_DOCUMENTS, 30, CSIDL_COMMON_DOCUMENTS},
        {SF_INTERNET, 31, CSIDL_INTERNET},
        {SF_PROGRAM_FILES_COMMON, 36, CSIDL_PROGRAM_FILES_COMMON},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.kind), c.position);
        EXPECT_EQ(SpecialFolderCsidl(c.kind), c.csidl) << c.position;
    }
    EXPECT_EQ(kSpecialFolderCount, 37);
}

} // namespace
