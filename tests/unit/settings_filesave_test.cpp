// Where and how the settings file is written: the choice through a fake file
// system that answers as Windows does, and the Win32 file system on real files.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/Exceptions.h"
#include "settings/AppIniFileStorage.h"
#include "settings/FileContents.h"
#include "settings/FilePort.h"
#include "settings/Win32FilePort.h"
#include "settings/WideText.h"
#include "settings_test_support.h"

using settings::SaveFileContents;
using settings::WideFromAnsi;
using settings_test::ReadBytes;
using settings_test::TempFolder;
using settings_test::WriteBytes;

namespace {

constexpr std::uint32_t kHidden = 0x2;

// Files as Windows keeps them: contents and attributes by name, links by the
// name they point to, folders that refuse new files. Records each change.
class FakeFilePort : public settings::FilePort {
public:
    struct File {
        std::string data;
        std::uint32_t attributes = 0;
    };

    std::wstring FinalPath(const std::wstring& path) override
    {
        const auto link = links.find(path);
        return link == links.end() ? path : link->second;
    }
    bool Exists(const std::wstring& path) override { return files.contains(path) || links.contains(path); }
    std::optional<std::wstring> CreateTemporaryBeside(const std::wstring& path) override
    {
        const std::wstring folder = path.substr(0, path.rfind(L'\\') + 1);
        if (readOnlyFolders.contains(folder))
            return std::nullopt;
        const std::wstring name = folder + L"viv" + std::to_wstring(++temporaries) + L".tmp";
        files[name] = File{};
        Record(L"temporary " + name);
        return name;
    }
    void WriteNewFile(const std::wstring& path, std::string_view data) override
    {
        Record(L"write " + path);
        if (failWrites)
            fw::RaiseOsError(ERROR_DISK_FULL);
        files.at(path).data = std::string(data);
    }
    void Replace(const std::wstring& target, const std::wstring& replacement) override
    {
        Record(L"replace " + target);
        // The replacement takes the replaced file's attributes and permissions.
        File replaced = files.at(replacement);
        replaced.attributes = files.at(target).attributes;
        files[target] = replaced;
        files.erase(replacement);
    }
    void Move(const std::wstring& from, const std::wstring& to) override
    {
        Record(L"move " + to);
        // A rename gives the name the moved file's own attributes; a link at
        // that name would become a plain file.
        links.erase(to);
        files[to] = files.at(from);
        files.erase(from);
    }
    void OverwriteInPlace(const std::wstring& path, std::string_view data) override
    {
        Record(L"in place " + path);
        File& file = files.at(path);
        if (file.attributes & FILE_ATTRIBUTE_READONLY)
            fw::RaiseOsError(ERROR_ACCESS_DENIED);
        file.data = std::string(data);
    }
    void Remove(const std::wstring& path) noexcept override
    {
        Record(L"remove " + path);
        files.erase(path);
    }

    std::map<std::wstring, File> files;
    std::map<std::wstring, std::wstring> links;
    std::set<std::wstring> readOnlyFolders;
    bool failWrites = false;
    std::vector<std::wstring> calls;

private:
    void Record(const std::wstring& call) { calls.push_back(call); }
    int temporaries = 0;
};

const std::wstring kFolder = L"C:\\Tools\\";
const std::wstring kIni = kFolder + L"VarazIveviduradu.ini";

struct SaveCase {
    const char* name;
    bool folderReadOnly;
    bool existing;
    std::uint32_t attributes;
    bool linked;
    std::vector<std::wstring> calls;
};

class FileSave : public ::testing::TestWithParam<SaveCase> {};

} // namespace

TEST_P(FileSave, WritesTheFileItsFolderAllows)
{
    const SaveCase& c = GetParam();
    FakeFilePort fs;
    const std::wstring target = c.linked ? L"D:\\Sync\\settings.ini" : kIni;
    if (c.existing)
        fs.files[target] = {"old", c.attributes};
    if (c.linked)
        fs.links[kIni] = target;
    if (c.folderReadOnly)
        fs.readOnlyFolders.insert(target.substr(0, target.rfind(L'\\') + 1));

    SaveFileContents(fs, kIni, "new");

    EXPECT_EQ(fs.calls, c.calls);
    EXPECT_EQ(fs.files.at(target).data, "new");
    EXPECT_EQ(fs.files.at(target).attributes, c.attributes) << "the file keeps its attributes";
    if (c.linked) {
        EXPECT_EQ(fs.links.at(kIni), target) << "the link stays a link";
    }
    EXPECT_EQ(fs.files.size(), 1u) << "no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileSave,
    ::testing::Values(
        SaveCase{"ExistingFileIsReplacedFromATemporaryFile",
                 false,
                 true,
                 0,
                 false,
                 {L"temporary C:\\Tools\\viv1.tmp", L"write C:\\Tools\\viv1.tmp", L"replace " + kIni}},
        SaveCase{"AHiddenFileStaysHidden",
                 false,
                 true,
                 kHidden,
                 false,
                 {L"temporary C:\\Tools\\viv1.tmp", L"write C:\\Tools\\viv1.tmp", L"replace " + kIni}},
        SaveCase{"ANewFileIsMovedIntoPlace",
                 false,
                 false,
                 0,
                 false,
                 {L"temporary C:\\Tools\\viv1.tmp", L"write C:\\Tools\\viv1.tmp", L"move " + kIni}},
        SaveCase{"AReadOnlyFolderWithAWritableFileIsWrittenInPlace", true, true, kHidden, false, {L"in place " + kIni}},
        SaveCase{"ALinkedFileIsWrittenWhereTheLinkPoints",
                 false,
                 true,
                 0,
                 true,
                 {L"temporary D:\\Sync\\viv1.tmp", L"write D:\\Sync\\viv1.tmp", L"replace D:\\Sync\\settings.ini"}},
        SaveCase{"ALinkedFileInAReadOnlyFolderIsWrittenInPlaceThere",
                 true,
                 true,
                 0,
                 true,
                 {L"in place D:\\Sync\\settings.ini"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(FileSaveFailures, AFailedWriteRemovesTheTemporaryFileAndLeavesTheOriginal)
{
    FakeFilePort fs;
    fs.files[kIni] = {"old", kHidden};
    fs.failWrites = true;
    EXPECT_THROW(SaveFileContents(fs, kIni, "new"), fw::OsError);
    EXPECT_EQ(fs.calls.back(), L"remove C:\\Tools\\viv1.tmp");
    ASSERT_EQ(fs.files.size(), 1u);
    EXPECT_EQ(fs.files.at(kIni).data, "old");
}

TEST(FileSaveFailures, AReadOnlyFileInAReadOnlyFolderRaisesAndStaysAsItWas)
{
    FakeFilePort fs;
    fs.files[kIni] = {"old", FILE_ATTRIBUTE_READONLY};
    fs.readOnlyFolders.insert(kFolder);
    EXPECT_THROW(SaveFileContents(fs, kIni, "new"), fw::OsError);
    EXPECT_EQ(fs.files.at(kIni).data, "old");
}

// The Win32 file system on real files.

TEST(Win32FileSave, AHiddenFileStaysHiddenAfterASave)
{
    TempFolder folder;
    const std::string path = folder.Path() + "VarazIveviduradu.ini";
    WriteBytes(path, "old");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    settings::ReplaceFileContents(path, "new text");
    EXPECT_EQ(ReadBytes(path), "new text");
    const DWORD attributes = GetFileAttributesA(path.c_str());
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u) << attributes;
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"VarazIveviduradu.ini"});
}

TEST(Win32FileSave, InPlaceWritesLongerAndShorterTextsWhole)
{
    TempFolder folder;
    const std::wstring path = WideFromAnsi(folder.Path() + "VarazIveviduradu.ini");
    WriteBytes(folder.Path() + "VarazIveviduradu.ini", "a text of medium length");
    settings::Win32FilePort fs;
    for (const std::string text : {"a much longer text than the one before it was", "short", ""}) {
        fs.OverwriteInPlace(path, text);
        EXPECT_EQ(ReadBytes(folder.Path() + "VarazIveviduradu.ini"), text);
    }
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"VarazIveviduradu.ini"});
}

namespace {
// Writes nothing and fails as a full disk would.
bool FailAtOnce(HANDLE, std::string_view)
{
    SetLastError(ERROR_DISK_FULL);
    return false;
}
} // namespace

TEST(Win32FileSave, AFailedInPlaceWriteRaises)
{
    TempFolder folder;
    const std::string path = folder.Path() + "VarazIveviduradu.ini";
    WriteBytes(path, "old");
    settings::Win32FilePort fs(&FailAtOnce);
    try {
        fs.OverwriteInPlace(WideFromAnsi(path), "new and longer");
        ADD_FAILURE() << "no error";
    } catch (const fw::OsError& e) {
        EXPECT_EQ(e.Code(), static_cast<std::uint32_t>(ERROR_DISK_FULL));
    }
}

TEST(Win32FileSave, AFileHeldOpenByAnotherProgramIsNotReplacedAndNothingIsLeftBeside)
{
    TempFolder folder;
    const std::string path = folder.Path() + "VarazIveviduradu.ini";
    WriteBytes(path, "old");
    const HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    settings::Win32FilePort fs;
    const std::optional<std::wstring> temp = fs.CreateTemporaryBeside(WideFromAnsi(path));
    ASSERT_TRUE(temp);
    fs.WriteNewFile(*temp, "new");
    EXPECT_THROW(fs.Replace(WideFromAnsi(path), *temp), fw::OsError);
    CloseHandle(held);
    fs.Remove(*temp);
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"VarazIveviduradu.ini"});
}

TEST(Win32FileSave, TheFinalPathOfAPlainFileIsTheFile)
{
    TempFolder folder;
    const std::string path = folder.Path() + "VarazIveviduradu.ini";
    WriteBytes(path, "x");
    settings::Win32FilePort fs;
    const std::wstring final = fs.FinalPath(WideFromAnsi(path));
    EXPECT_EQ(GetFileAttributesW(final.c_str()), GetFileAttributesA(path.c_str()));
    EXPECT_EQ(final.substr(final.size() - 20), L"VarazIveviduradu.ini");
    EXPECT_EQ(fs.FinalPath(L"C:\\no such folder\\x.ini"), L"C:\\no such folder\\x.ini");
}
