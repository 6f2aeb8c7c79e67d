/*
 * Checks how the place for settings is chosen: an ini file lying in the given folder wins,
 * otherwise the registry is used. The tests prepare files or registry values, let
 * SelectSettingsStore attach one of two storages to a FormStorage, then load, change or save
 * through that store and look at what reached disk and registry. The ini file has to exist before
 * the selection, because its contents are read at that moment and not at the later load. The store
 * keeps a pointer to a storage the test owns, so the storage must outlive it or be detached first.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Application.h"
#include "settings/AppIniFileStorage.h"
#include "settings/AppRegistryStorage.h"
#include "settings/FileContents.h"
#include "settings/ExecutableFolder.h"
#include "settings/FormStorage.h"
#include "settings/SettingsStore.h"
#include "settings/WideText.h"
#include "settings_test_support.h"

using settings::AppIniFileStorage;
using settings::AppRegistryStorage;
using settings::FormStorage;
using settings::SelectSettingsStore;
using settings::SettingValue;
using settings_test::ReadBytes;
using settings_test::RegistryRoot;
using settings_test::TempFolder;
using settings_test::WriteBytes;

namespace {
// Members are built in the order declared, so the key path is ready when the constructor body
// hands it to the registry storage. Destruction runs backwards: the store goes first, while the
// storages it may point to, the folder and the key still exist.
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
    // RegistryRoot creates no key by itself, so the key found here was made by the save.
    EXPECT_TRUE(root.SettingsKeyExists());
    // The ini storage gets a file name when it is chosen; an empty one shows that it was passed
    // over.
    EXPECT_EQ(ini.FullFileName(), L"");
}

TEST_F(Selection, TheIniFileWhenItLiesInTheFolderReadAtOnceAndTheRegistryUntouched)
{
    WriteBytes(folder.Path() + "VarazIveviduradu.ini", "[VarazIveviduradu]\r\nTransValue=42\r\n");
    SelectSettingsStore(store, registry, ini, folder.Path());
    EXPECT_EQ(store.GetAppStorage(), &ini);
    EXPECT_EQ(ini.FullFileName(), settings::WideFromAnsi(folder.Path() + "VarazIveviduradu.ini"));
    // With the file gone before the load, the 42 below can only come from what was read during the
    // selection.
    DeleteFileW(ini.FullFileName().c_str());

    store.LoadSettings();
    EXPECT_EQ(store.ReadSetting("TransValue").AsInt32(), 42) << "read when selected";
    store.SaveSettings();
    EXPECT_FALSE(root.SettingsKeyExists());
}

TEST_F(Selection, AFolderWithoutTrailingDelimiterIsTheSameFolder)
{
    // An empty file is enough: its presence decides, not its contents.
    WriteBytes(folder.Path() + "VarazIveviduradu.ini", "");
    std::string bare = folder.Path();
    // Path() ends in a backslash and this drops it. The expected full name still has exactly one
    // delimiter between folder and file.
    bare.pop_back();
    SelectSettingsStore(store, registry, ini, bare);
    EXPECT_EQ(store.GetAppStorage(), &ini);
    EXPECT_EQ(ini.FullFileName(), settings::WideFromAnsi(folder.Path() + "VarazIveviduradu.ini"));
}

TEST_F(Selection, AFolderOfThatNameIsNotTheFile)
{
    const std::string sub = folder.Path() + "VarazIveviduradu.ini";
    // A check that the name merely exists would succeed here too, so the selection must tell a
    // directory from a file.
    ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
    SelectSettingsStore(store, registry, ini, folder.Path());
    // TempFolder deletes files but no subfolders, so this one has to go before the fixture is
    // destroyed.
    RemoveDirectoryA(sub.c_str());
    EXPECT_EQ(store.GetAppStorage(), &registry);
}

TEST(ExecutableFolder, IsTheFolderOfThisProgramWithTrailingDelimiter)
{
    const std::wstring folder = settings::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), L'\\');
    // The name is fixed, so this test depends on the program being built as
    // settings_select_test.exe.
    const DWORD attributes = GetFileAttributesW((folder + L"settings_select_test.exe").c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << folder;
}

TEST(SelectionByDefault, LooksBesideTheExecutableWhateverTheWorkingFolder)
{
    RegistryRoot root;
    TempFolder elsewhere;
    const std::string iniPath = settings::AnsiFromWide(settings::ExecutableFolder()) + "VarazIveviduradu.ini";
    WriteBytes(iniPath, "[VarazIveviduradu]\r\nTransValue=7\r\n");
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    // The new working folder holds no ini file. A lookup relative to it would find nothing and
    // fall back to the registry.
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
    // The value that was in the file keeps its place, and the three settings it lacked are added
    // behind it with their defaults, followed by a blank line.
    EXPECT_EQ(ReadBytes(iniPath),
              "[VarazIveviduradu]\r\nTransValue=7\r\nFormVersion=0\r\nisActive=TRUE\r\nTransColor=0\r\n\r\n");
    DeleteFileA(iniPath.c_str());
}

TEST_F(Selection, ARunEndingBeforeItsFirstLoadLeavesTheUsersRegistryValues)
{
    // The main form's creation can fail after the store is chosen; the form is
    // then destroyed without ever having been shown.
    root.SetDword("TransValue", 42);
    // Both values differ from the defaults, 150 and TRUE, so a save without a load before it would
    // show as a change.
    root.SetString("isActive", "FALSE");
    SelectSettingsStore(store, registry, ini, folder.Path());
    store.FormDestroying();
    EXPECT_EQ(root.Query("TransValue").AsDword(), 42u);
    EXPECT_EQ(root.Query("isActive").AsText(), "FALSE");
    // A save also writes FormVersion, so its absence shows that destroying the form wrote nothing.
    EXPECT_FALSE(root.Query("FormVersion").exists);
}

namespace {
// A sparse file: the size without the disk space.
void ExtendTo(const std::string& path, LONGLONG size)
{
    const HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER offset;
    offset.QuadPart = size;
    // Moving the pointer past the end does not change the size; SetEndOfFile does that at the new
    // position.
    EXPECT_TRUE(SetFilePointerEx(h, offset, nullptr, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(h));
    CloseHandle(h);
}

// Works from the directory data without opening the file for reading, so it also answers while
// another handle denies sharing. Gives -1 when the attributes cannot be read.
LONGLONG SizeOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // A high part of 1 and a low part of 0 give 4294967296.
    return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Reads at most the given number of bytes, so the oversized file need not be loaded whole. A
// shorter file gives a shorter string, and a failed open gives a text that matches no expected
// contents.
std::string Head(const std::wstring& path, std::size_t bytes)
{
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string data(bytes, '\0');
    DWORD got = 0;
    ReadFile(h, data.data(), static_cast<DWORD>(bytes), &got, nullptr);
    CloseHandle(h);
    data.resize(got);
    return data;
}

enum class Unreadable { HeldByAnotherProgram, TooLarge };

struct UnreadableCase {
    const char* name;
    Unreadable how;
};

class UnreadableIni : public ::testing::TestWithParam<UnreadableCase> {};
} // namespace

TEST_P(UnreadableIni, IsShownStaysTheStoreAndIsNeverWritten)
{
    const std::string contents = "[VarazIveviduradu]\r\nTransValue=42\r\n; mine\r\n";
    RegistryRoot root;
    TempFolder folder;
    const std::string path = folder.Path() + "VarazIveviduradu.ini";
    WriteBytes(path, contents);
    HANDLE held = INVALID_HANDLE_VALUE;
    // One byte above the limit is the smallest size that must be refused. In the other case the
    // file is opened with share mode 0, which makes further opens fail until the handle is closed.
    if (GetParam().how == Unreadable::TooLarge)
        ExtendTo(path, static_cast<LONGLONG>(settings::kLargestSettingsFile) + 1);
    else
        held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const LONGLONG size = SizeOf(path);

    fw::Application app;
    std::vector<std::string> errors;
    // Set before the selection, because the error is reported while the file is being chosen.
    app.OnException = [&](const std::string& message) { errors.push_back(message); };
    {
        AppRegistryStorage registry;
        registry.SetRoot(HKEY_CURRENT_USER, root.Path());
        AppIniFileStorage ini;
        FormStorage store;
        SelectSettingsStore(store, registry, ini, folder.Path());
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held); // from here on a write would succeed
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("'" + path + "'"), std::string::npos) << errors[0];
        EXPECT_EQ(store.GetAppStorage(), &ini) << "the registry stays untouched";
        EXPECT_FALSE(ini.Loaded());

        store.LoadSettings();
        EXPECT_EQ(store.ReadSetting("TransValue").AsInt32(), 150) << "the defaults";
        // A changed value gives the save, the session end and the form's destruction something to
        // write, so a missing guard in one of them would alter the file.
        store.WriteSetting("TransValue", SettingValue(99));
        store.SaveSettings();
        store.SessionEnding();
        store.FormDestroying();
    }
    // Still the single error from the selection: the later steps neither write nor complain again.
    EXPECT_EQ(errors.size(), 1u) << (errors.size() > 1 ? errors[1] : "");
    EXPECT_EQ(SizeOf(path), size);
    EXPECT_EQ(Head(settings::WideFromAnsi(path), contents.size()), contents);
    // Also rules out a temporary or backup file left beside the ini file.
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"VarazIveviduradu.ini"});
    EXPECT_FALSE(root.SettingsKeyExists());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableIni,
                         ::testing::Values(UnreadableCase{"HeldByAnotherProgram", Unreadable::HeldByAnotherProgram},
                                           UnreadableCase{"TooLarge", Unreadable::TooLarge}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Selection, AnErrorShownForATooLargeFileNamesIt)
{
    const std::string path = folder.Path() + "VarazIveviduradu.ini";
    WriteBytes(path, "[VarazIveviduradu]\r\n");
    ExtendTo(path, static_cast<LONGLONG>(settings::kLargestSettingsFile) + 1);
    fw::Application app;
    std::vector<std::string> errors;
    app.OnException = [&](const std::string& message) { errors.push_back(message); };
    SelectSettingsStore(store, registry, ini, folder.Path());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'" + path + "' is too large for a settings file");
}

TEST_F(Selection, AFolderNamedOutsideTheAnsiCodePageHoldsTheIniFile)
{
    // Under a Western code page the ANSI functions cannot express this name, so the path stays
    // wide from here on.
    const std::wstring named = settings::WideFromAnsi(folder.Path())
                               + L"\u041d\u0430\u0441\u0442\u0440\u043e\u0439\u043a\u0438 \u8a2d\u5b9a\\";
    ASSERT_TRUE(CreateDirectoryW(named.c_str(), nullptr));
    const std::wstring path = named + L"VarazIveviduradu.ini";
    {
        const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        // 35 is the length of the text: 18 for the section line, 13 for the value line and 2 for
        // each of the two line ends.
        WriteFile(h, "[VarazIveviduradu]\r\nTransValue=33\r\n", 35, &written, nullptr);
        CloseHandle(h);
    }
    {
        AppIniFileStorage wide;
        SelectSettingsStore(store, registry, wide, named);
        EXPECT_EQ(store.GetAppStorage(), &wide);
        store.LoadSettings();
        EXPECT_EQ(store.ReadSetting("TransValue").AsInt32(), 33);
        store.SaveSettings();
        // The store belongs to the fixture and outlives this block's storage, so it must let go of
        // the pointer before the storage is destroyed.
        store.SetAppStorage(nullptr);
    }
    EXPECT_EQ(Head(path, 4096), "[VarazIveviduradu]\r\nTransValue=33\r\nFormVersion=0\r\nisActive=TRUE\r\n"
                                "TransColor=0\r\n\r\n");
    // Removed by hand, file first, because TempFolder neither enters subfolders nor uses wide
    // names.
    DeleteFileW(path.c_str());
    RemoveDirectoryW(named.c_str());
    EXPECT_FALSE(root.SettingsKeyExists());
}
