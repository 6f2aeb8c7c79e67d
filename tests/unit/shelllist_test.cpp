// The shell list over the Wine prefix's real desktop folder.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "framework/FolderWatch.h"
#include "framework/Handles.h"
#include "framework/ShellList.h"

namespace {

using namespace fw;

// Cuts the program's path twice, at the file name and then at its folder, and goes into the tools
// folder beside it: C:\out\tests\a.exe leads to C:\out\tools. The path must therefore contain at
// least two backslashes.
std::string ToolPath(const char* name)
{
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    path.resize(path.find_last_of('\\'));
    path.resize(path.find_last_of('\\'));
    return path + "\\tools\\" + name;
}

// Gives the directory on disk where the tests put their files, while the lists show the shell's
// desktop folder. The buffer starts zeroed, so the result is empty when no path was filled in,
// which SetUp checks.
std::string DesktopDirectory()
{
    char path[MAX_PATH] = {};
    SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE);
    return path;
}

bool WaitForFile(const std::string& path, std::chrono::milliseconds timeout)
{
    // The steady clock keeps the timeout right even if the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Polls, as the user's next double-click would, until the list shows what is expected.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look after the deadline, so a condition that came true during the final sleep still
    // counts. The condition runs many times but never again once it has been true, which matters
    // when evaluating it uses something up.
    return condition();
}

// Asks Count once, before the loop. Count is the call that reads a changed folder again, so a
// search can refresh the list, while the indexes stay steady during the loop. Gives -1 when no
// caption matches, which callers must rule out before passing the result to Items.
int IndexOf(ShellList& list, const std::string& caption)
{
    const int count = list.Count();
    for (int i = 0; i < count; ++i)
        if (list.Items(i).Caption() == caption)
            return i;
    return -1;
}

// Files this test puts on the desktop, removed afterwards.
class ShellListTest : public testing::Test {
protected:
    // The process id in the names keeps test programs running at the same time from meeting on the
    // shared desktop. An assertion failing here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        const std::string tag = std::to_string(GetCurrentProcessId());
        desktop_ = DesktopDirectory();
        ASSERT_FALSE(desktop_.empty());
        folderName_ = "folder" + tag;
        folder_ = desktop_ + "\\" + folderName_;
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
        inner_ = folder_ + "\\inner.txt";
        // Inside the fixture this name means the static helper below, which makes an empty file,
        // and not the Windows function.
        WriteFile(inner_);
        programName_ = "marker" + tag + ".exe";
        program_ = desktop_ + "\\" + programName_;
        // A copy is run instead of the tool itself, so that its marker file appears next to the
        // copy under a name belonging to this test.
        ASSERT_TRUE(CopyFileA(ToolPath("touchmarker.exe").c_str(), program_.c_str(), FALSE))
            << ToolPath("touchmarker.exe");
    }
    void TearDown() override
    {
        // The copied program leaves this file when it runs. Where a test never started it, the
        // deletion simply fails and nothing else depends on it.
        DeleteFileA((program_ + ".ran").c_str());
        DeleteFileA(program_.c_str());
        // Deleted before its folder, since RemoveDirectoryA needs the folder empty.
        DeleteFileA(inner_.c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    static void WriteFile(const std::string& path)
    {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        CloseHandle(f);
    }

    // Built with the fixture before SetUp and destroyed after TearDown, so it outlasts the lists
    // and COM pointers that are local to a test.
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
        // The id list is what the shell uses to address an item, including items that have no file
        // behind them.
        EXPECT_NE(list.Items(i).IdList(), nullptr);
        EXPECT_FALSE(list.Items(i).Caption().empty());
    }
}

TEST_F(ShellListTest, HiddenItemsOfTheDesktopAreNotListed)
{
    // Named so that it would come first among the test's files and win a caption match.
    const std::string hidden = "0hidden" + std::to_string(GetCurrentProcessId()) + ".txt";
    const std::string path = desktop_ + "\\" + hidden;
    WriteFile(path);
    // Hidden before the list is filled, so the list never has a chance to see it as a visible
    // file.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ShellList list;
    list.SetSpecialFolder(SF_DESKTOP);
    EXPECT_LT(IndexOf(list, hidden), 0) << "a hidden file is listed";
    EXPECT_GE(IndexOf(list, programName_), 0) << "the visible items are";
    // Shown again once it is no longer hidden: the file itself was there all along.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    // A second list reads the folder from scratch, so the result does not depend on whether a
    // change of attributes is noticed by the first one.
    ShellList fresh;
    fresh.SetSpecialFolder(SF_DESKTOP);
    EXPECT_GE(IndexOf(fresh, hidden), 0);
    DeleteFileA(path.c_str());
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
        // Must stop here on -1, because the next line uses the index. The captions are Wine's
        // English ones, so a shell with other names for these items fails at this point.
        ASSERT_GE(index, 0) << c.caption;
        EXPECT_EQ(list.ItemSpecialFolder(list.Items(index)), c.kind) << c.caption;
    }
    // An ordinary file and an ordinary folder both count as plain file system items, not as
    // special folders.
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
    // Selecting the second item clears the first: the list holds one selection at a time.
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
    // Points into the list's own item, so it may be used while the list does not read its items
    // again. Nothing from here to the last use asks for Count.
    LPCITEMIDLIST child = list.Items(index).IdList();
    ComPtr<IContextMenu> menu;
    ASSERT_HRESULT_SUCCEEDED(desktop->GetUIObjectOf(nullptr, 1, &child, IID_IContextMenu, nullptr, menu.PutVoid()));
    MenuHandle popup(CreatePopupMenu());
    // Offers the menu the command ids 1 to 0x7FFF and asks for the default entry alone.
    menu->QueryContextMenu(popup.Get(), 0, 1, 0x7FFF, CMF_DEFAULTONLY);
    // FALSE asks for the command id instead of the position, and -1 means that no entry is the
    // default. The answer decides just whether a note is logged; the checks on the list hold in
    // both cases.
    const bool wineHasNoDefault = GetMenuDefaultItem(popup.Get(), FALSE, 0) == static_cast<UINT>(-1);

    list.SetSelected(list.Items(index), true);
    EXPECT_TRUE(list.InvokeOnSelection("default"));
    // The program starts as a process of its own, so its marker file can appear well after the
    // call has returned.
    EXPECT_TRUE(WaitForFile(program_ + ".ran", std::chrono::seconds(20))) << "the program did not run";
    // Running a program must not move the list away from the desktop, unlike the default command
    // on a folder.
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
    // The browsed folder is no special folder, so the kind no longer names the desktop.
    EXPECT_NE(list.SpecialFolder(), SF_DESKTOP);
    // SetUp put one file into the folder. The count is asserted because the next line reads item
    // 0.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0).Caption(), "inner.txt");

    // Setting the special folder leads back out of the browsed folder.
    list.SetSpecialFolder(SF_DESKTOP);
    EXPECT_EQ(list.SpecialFolder(), SF_DESKTOP);
    EXPECT_GE(IndexOf(list, folderName_), 0);
}

TEST_F(ShellListTest, NothingSelectedOrAnotherVerbDoesNothing)
{
    ShellList list;
    list.SetSpecialFolder(SF_DESKTOP);
    // The list was just filled and nothing is selected, so even the supported verb reports
    // failure.
    EXPECT_FALSE(list.InvokeOnSelection("default"));
    list.SetSelected(list.Items(IndexOf(list, programName_)), true);
    // Now there is a selection, so the verb itself is the reason for the refusal.
    EXPECT_FALSE(list.InvokeOnSelection("open"));
    // Gives a program started by mistake time to leave its marker, without which the next check
    // would pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(GetFileAttributesA((program_ + ".ran").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ShellListTest, SettingTheFolderReadsItsItemsAnew)
{
    ShellList list;
    list.SetSpecialFolder(SF_DESKTOP);
    const int reads = list.ReadCount();
    list.SetSpecialFolder(SF_DESKTOP);
    // Setting the same folder again is not skipped as unchanged; it costs exactly one read.
    EXPECT_EQ(list.ReadCount(), reads + 1);
    EXPECT_GE(IndexOf(list, programName_), 0);
}

TEST_F(ShellListTest, AListSetForLaterReadsItsItemsAtTheFirstCountAndIsCurrentThen)
{
    ShellList list;
    list.SetSpecialFolderWhenUsed(SF_DESKTOP);
    // The kind is known at once although no item has been read.
    EXPECT_EQ(list.SpecialFolder(), SF_DESKTOP);
    EXPECT_EQ(list.ReadCount(), 0) << "read before it was used";
    // Made after the list was set, before its first use: the first use shows it.
    const std::string name = "later" + std::to_string(GetCurrentProcessId()) + ".txt";
    WriteFile(desktop_ + "\\" + name);
    // The search asks for Count, and that first use triggers the read. The file made just before
    // is therefore included without waiting for a change notice.
    EXPECT_GE(IndexOf(list, name), 0);
    EXPECT_GE(IndexOf(list, programName_), 0);
    // The two searches share one read, since nothing changed between them.
    EXPECT_EQ(list.ReadCount(), 1);
    EXPECT_EQ(list.SpecialFolder(), SF_DESKTOP);
    EXPECT_EQ(list.ItemSpecialFolder(list.Items(IndexOf(list, "My Computer"))), SF_DRIVES);
    // From then on it keeps in step as a list read at once does.
    ASSERT_TRUE(DeleteFileA((desktop_ + "\\" + name).c_str()));
    EXPECT_TRUE(WaitUntil([&] { return IndexOf(list, name) < 0; })) << "the list still shows " << name;
    // A lower bound, because other programs may also change the desktop and cause further reads.
    EXPECT_GE(list.ReadCount(), 2);
}

TEST_F(ShellListTest, AFileCreatedOnTheDesktopAfterTheListWasFilledIsFound)
{
    ShellList list;
    list.SetSpecialFolder(SF_DESKTOP);
    const std::string name = "added" + std::to_string(GetCurrentProcessId()) + ".txt";
    // Without this a leftover file of the same name would make the wait below succeed at once.
    ASSERT_LT(IndexOf(list, name), 0);
    const int reads = list.ReadCount();
    WriteFile(desktop_ + "\\" + name);
    // The system reports changes with a delay, so the list is asked repeatedly; each search calls
    // Count, which picks up a reported change.
    EXPECT_TRUE(WaitUntil([&] { return IndexOf(list, name) >= 0; })) << "the list did not notice " << name;
    EXPECT_GT(list.ReadCount(), reads);
    EXPECT_EQ(list.SpecialFolder(), SF_DESKTOP);
    DeleteFileA((desktop_ + "\\" + name).c_str());
}

TEST_F(ShellListTest, AFileDeletedFromTheDesktopAfterTheListWasFilledIsGone)
{
    ShellList list;
    list.SetSpecialFolder(SF_DESKTOP);
    ASSERT_GE(IndexOf(list, programName_), 0);
    // TearDown tries to delete the program again, which then fails without harm.
    ASSERT_TRUE(DeleteFileA(program_.c_str()));
    EXPECT_TRUE(WaitUntil([&] { return IndexOf(list, programName_) < 0; })) << "the list still shows " << programName_;
    EXPECT_GE(IndexOf(list, folderName_), 0) << "the other items stay";
}

TEST_F(ShellListTest, AFileCreatedInTheCommonDesktopDirectoryIsFound)
{
    char common[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, common, CSIDL_COMMON_DESKTOPDIRECTORY, FALSE));
    ShellList list;
    list.SetSpecialFolder(SF_DESKTOP);
    const std::string name = "shared" + std::to_string(GetCurrentProcessId()) + ".txt";
    const std::string path = std::string(common) + "\\" + name;
    WriteFile(path);
    // Filled after the file was made, this list tells whether the shell shows the common directory
    // on the desktop at all. If it does not, the first list cannot be expected to notice the file.
    ShellList fresh;
    fresh.SetSpecialFolder(SF_DESKTOP);
    if (IndexOf(fresh, name) < 0) {
        // Skipping leaves the test at once and TearDown does not know this file, so it is deleted
        // first.
        DeleteFileA(path.c_str());
        GTEST_SKIP() << "this shell's desktop folder does not show the common desktop directory (Wine's does not)";
    }
    EXPECT_TRUE(WaitUntil([&] { return IndexOf(list, name) >= 0; })) << "the list did not notice " << path;
    DeleteFileA(path.c_str());
    EXPECT_TRUE(WaitUntil([&] { return IndexOf(list, name) < 0; })) << "the list still shows " << path;
}

// In a folder of its own, which no other test writes to, the list reads its
// items once for each change and never while nothing changes.
TEST_F(ShellListTest, ABrowsedFolderIsReadAgainOnlyWhenItChanged)
{
    ShellList list;
    list.SetSpecialFolder(SF_DESKTOP);
    list.SetSelected(list.Items(IndexOf(list, folderName_)), true);
    ASSERT_TRUE(list.InvokeOnSelection("default"));
    ASSERT_EQ(list.Count(), 1);
    // Taken after browsing, so the reads for the desktop and for entering the folder are not
    // counted below.
    const int reads = list.ReadCount();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0).Caption(), "inner.txt");
    EXPECT_EQ(list.ReadCount(), reads) << "read again with nothing changed";

    const std::string added = folder_ + "\\added.txt";
    WriteFile(added);
    EXPECT_TRUE(WaitUntil([&] { return IndexOf(list, "added.txt") >= 0; }));
    // An exact count is possible because the folder belongs to this test: one added file costs one
    // read, however many times the wait asked.
    EXPECT_EQ(list.ReadCount(), reads + 1);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ReadCount(), reads + 1) << "read again with nothing changed";

    ASSERT_TRUE(DeleteFileA(added.c_str()));
    EXPECT_TRUE(WaitUntil([&] { return list.Count() == 1; }));
    // Two changes since the baseline, one file added and one deleted, make two reads.
    EXPECT_EQ(list.ReadCount(), reads + 2);
    EXPECT_EQ(list.Items(0).Caption(), "inner.txt");
}

// An index found after Count stays valid however the folder changes until the next Count.
TEST_F(ShellListTest, OnlyCountReadsTheChangedFolderAgain)
{
    ShellList list;
    list.SetSpecialFolder(SF_DESKTOP);
    list.SetSelected(list.Items(IndexOf(list, folderName_)), true);
    ASSERT_TRUE(list.InvokeOnSelection("default"));
    ASSERT_EQ(list.Count(), 1);
    // The address is kept to show later that the items were not rebuilt; equal captions alone
    // would not prove that.
    const ShellListItem* inner = &list.Items(0);
    const int reads = list.ReadCount();

    // A watch of the test's own tells when the system has reported the change.
    ChangeNotificationHandle seen(FindFirstChangeNotificationA(folder_.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME));
    ASSERT_TRUE(seen);
    const std::string added = folder_ + "\\added.txt";
    WriteFile(added);
    // Once this wait ends the change has been reported, so a list that still shows the old item
    // does so by rule and not because the notice is late.
    ASSERT_EQ(WaitForSingleObject(seen.Get(), 10000), WAIT_OBJECT_0);

    // Count and IndexOf must not be called before the read count is checked, since either would
    // take in the change and replace the items.
    EXPECT_EQ(&list.Items(0), inner);
    EXPECT_EQ(list.Items(0).Caption(), "inner.txt");
    list.SetSelected(list.Items(0), true);
    // Selecting and asking for the selection work on the items already held and cause no read.
    EXPECT_TRUE(list.Items(0).Selected());
    EXPECT_EQ(list.ReadCount(), reads);

    // The first Count after the notice brings in the second file, with one read.
    EXPECT_TRUE(WaitUntil([&] { return list.Count() == 2; }));
    EXPECT_EQ(list.ReadCount(), reads + 1);
    DeleteFileA(added.c_str());
}

TEST(FolderWatch, FoldersThatCannotBeWatchedArePassedOver)
{
    char temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    FolderWatch watch;
    // Of the three folders the first does not exist and the second is an empty name, so a single
    // watch remains. Neither failure stops the ones after it.
    watch.Watch({"C:\\no such folder here", "", temp});
    EXPECT_EQ(watch.Count(), 1);
    EXPECT_FALSE(watch.TakeChanges());
    // A new call replaces the earlier set instead of adding to it, so the watch on the temp folder
    // is gone and the count falls to 0.
    watch.Watch({"C:\\no such folder here"});
    EXPECT_EQ(watch.Count(), 0);
    // With nothing watched the answer is no change, not an error.
    EXPECT_FALSE(watch.TakeChanges());
}

TEST(FolderWatch, ReportsEachChangeOnce)
{
    char temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    const std::string dir = std::string(temp) + "watch" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
    FolderWatch watch;
    watch.Watch({dir});
    ASSERT_EQ(watch.Count(), 1);
    // Starting a watch does not itself count as a change.
    EXPECT_FALSE(watch.TakeChanges());
    const std::string inner = dir + "\\inner";
    ASSERT_TRUE(CreateDirectoryA(inner.c_str(), nullptr));
    // TakeChanges uses up the report it returns. WaitUntil stops at the first true, so the report
    // is taken once and the next line must find none.
    EXPECT_TRUE(WaitUntil([&] { return watch.TakeChanges(); })) << "a new subfolder is a change of names";
    EXPECT_FALSE(watch.TakeChanges());
    ASSERT_TRUE(RemoveDirectoryA(inner.c_str()));
    EXPECT_TRUE(WaitUntil([&] { return watch.TakeChanges(); }));
    EXPECT_FALSE(watch.TakeChanges());
    // The watch ends before the folder is removed, because an open watch on a directory can keep
    // Windows from removing it.
    watch.Clear();
    RemoveDirectoryA(dir.c_str());
}

TEST(SpecialFolders, EachKindStandsForItsCsidl)
{
    // The numeric positions are fixed along with the names, so an entry inserted or moved in the
    // enumeration shows up here even where its folder id is still right. The plain file system
    // kind has no folder id and gives -1.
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
    // Positions start at 0, so a last kind at 36 makes 37 in total.
    EXPECT_EQ(kSpecialFolderCount, 37);
}

} // namespace
