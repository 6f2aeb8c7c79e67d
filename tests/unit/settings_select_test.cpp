#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "settings/AppIniFileStorage.h"
#include "settings/AppRegistryStorage.h"
#include "settings/ExecutableFolder.h"
#include "settings/FormStorage.h"
#include "settings/SettingsStore.h"
#include "settings_test_support.h"

using settings::AppIniFileStorage;
using settings::AppRegistryStorage;
using settings::FormStorage;
using settings::SelectSettingsStore;
using settings_test::ReadBytes;
using settings_test::RegistryRoot;
using settings_test::TempFolder;
using settings_test::WriteBytes;

namespace {
struct Selection : ::testing::Test {
    Selection() { registry.SetRoot(HKEY_CURRENT_USER, root.Path()); }
    RegistryRoot root;
    TempFolder folder;
    AppRegistryStorage registry;
    AppIniFileStorage ini;
    FormStorage store;
};
} // namespace

TEST_F(Selection, TheRegistryWhenNoIniFileLiesInTheFolder)
{
    SelectSettingsStore(store, registry, ini, folder.Path());
    EXPECT_EQ(store.GetAppStorage(), &registry);
    store.SaveSettings();
    EXPECT_TRUE(root.SettingsKeyExists());
    EXPECT_EQ(ini.FullFileName(), "");
}

TEST_F(Selection, TheIniFileWhenItLiesInTheFolderReadAtOnceAndTheRegistryUntouched)
{
    WriteBytes(folder.Path() + "VarazIveviduradu.ini", "[VarazIveviduradu]\r\nTransValue=42\r\n");
    SelectSettingsStore(store, registry, ini, folder.Path());
    EXPECT_EQ(store.GetAppStorage(), &ini);
    EXPECT_EQ(ini.FullFileName(), folder.Path() + "VarazIveviduradu.ini");
    DeleteFileA(ini.FullFileName().c_str());

    store.LoadSettings();
    EXPECT_EQ(store.ReadSetting("TransValue").AsInt32(), 42) << "read when selected";
    store.SaveSettings();
    EXPECT_FALSE(root.SettingsKeyExists());
}

TEST_F(Selection, AFolderWithoutTrailingDelimiterIsTheSameFolder)
{
    WriteBytes(folder.Path() + "VarazIveviduradu.ini", "");
    std::string bare = folder.Path();
    bare.pop_back();
    SelectSettingsStore(store, registry, ini, bare);
    EXPECT_EQ(store.GetAppStorage(), &ini);
    EXPECT_EQ(ini.FullFileName(), folder.Path() + "VarazIveviduradu.ini");
}

TEST_F(Selection, AFolderOfThatNameIsNotTheFile)
{
    const std::string sub = folder.Path() + "VarazIveviduradu.ini";
    ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
    SelectSettingsStore(store, registry, ini, folder.Path());
    RemoveDirectoryA(sub.c_str());
    EXPECT_EQ(store.GetAppStorage(), &registry);
}

TEST(ExecutableFolder, IsTheFolderOfThisProgramWithTrailingDelimiter)
{
    const std::string folder = settings::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    const DWORD attributes = GetFileAttributesA((folder + "settings_select_test.exe").c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << folder;
}

TEST(SelectionByDefault, LooksBesideTheExecutableWhateverTheWorkingFolder)
{
    RegistryRoot root;
    TempFolder elsewhere;
    const std::string iniPath = settings::ExecutableFolder() + "VarazIveviduradu.ini";
    WriteBytes(iniPath, "[VarazIveviduradu]\r\nTransValue=7\r\n");
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    SetCurrentDirectoryA(elsewhere.Path().c_str());
    {
        AppRegistryStorage registry;
        registry.SetRoot(HKEY_CURRENT_USER, root.Path());
        AppIniFileStorage ini;
        FormStorage store;
        SelectSettingsStore(store, registry, ini);
        EXPECT_EQ(store.GetAppStorage(), &ini);
        store.LoadSettings();
        EXPECT_EQ(store.ReadSetting("TransValue").AsInt32(), 7);
        store.SaveSettings();
    }
    SetCurrentDirectoryA(previous);
    EXPECT_EQ(ReadBytes(iniPath),
              "[VarazIveviduradu]\r\nTransValue=7\r\nFormVersion=0\r\nisActive=TRUE\r\nTransColor=0\r\n\r\n");
    DeleteFileA(iniPath.c_str());
}
