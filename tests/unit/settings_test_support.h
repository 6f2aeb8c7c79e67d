/*
 * Supplies tests with scratch places on disk and in the registry, and with helpers that move raw
 * bytes in and out of them. The folder and registry guards take their paths from one name built
 * from the process and the running test, and their destructors remove what was left there.
 * Registry reads and writes open and close their own key handle, so no handle stays open to hinder
 * the cleanup.
 */
#pragma once
// Shared by the settings tests: every test gets its own registry key and its
// own folder, because all unit tests of a run share one Wine prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace settings_test {

// Must be called while a test is running, since there is no current test otherwise. The name is
// the same for each call within one test, so two TempFolder objects there would share a folder.
// Test A of suite B in process 12 gives glimmer_12_B_A.
inline std::string UniqueName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterized tests have a slash in their names, which would split a path:
    // Cases/UnreadableIni becomes Cases_UnreadableIni.
    for (char& c : name) {
        // The cast matters because isalnum is undefined for negative char values.
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return "glimmer_" + std::to_string(GetCurrentProcessId()) + "_" + name;
}

// A fresh folder under the temp folder, removed with its files afterwards.
class TempFolder {
public:
    TempFolder()
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // GetTempPathA already ends its result with a backslash, so the name follows directly.
        path_ = std::string(temp) + UniqueName() + "\\";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    // Handles one level of files. RemoveDirectoryA fails on a folder that is not empty, so a test
    // that makes a subfolder must remove it first.
    ~TempFolder()
    {
        for (const std::string& name : Files()) {
            const std::string full = path_ + name;
            // A read-only file cannot be deleted until that attribute is cleared.
            SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(full.c_str());
        }
        RemoveDirectoryA(path_.c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // With a trailing "\".
    const std::string& Path() const { return path_; }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        const HANDLE find = FindFirstFileA((path_ + "*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        // The first entry is already in data when the search opens, so it is handled before the
        // next one is fetched.
        do {
            const std::string name = data.cFileName;
            if (name != "." && name != "..")
                names.push_back(name);
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return names;
    }

private:
    std::string path_;
};

// Replaces an existing file. A failed assertion leaves this helper but not the calling test, which
// goes on.
inline void WriteBytes(const std::string& path, const std::string& data)
{
    const HANDLE h =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    CloseHandle(h);
    ASSERT_EQ(written, data.size());
}

inline std::string ReadBytes(const std::string& path)
{
    const HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string data(GetFileSize(h, nullptr), '\0');
    DWORD got = 0;
    ReadFile(h, data.data(), static_cast<DWORD>(data.size()), &got, nullptr);
    CloseHandle(h);
    // Cut to what was really read, so a short read does not leave zero bytes at the end.
    data.resize(got);
    return data;
}

// HKEY_CURRENT_USER\Software\GlimmerTests\<unique>, removed afterwards.
class RegistryRoot {
public:
    // Computes the path without creating the key, which lets a test check that the code under test
    // did not create it either.
    RegistryRoot() : path_("Software\\GlimmerTests\\" + UniqueName()) {}
    ~RegistryRoot()
    {
        // The subkey goes first, because RegDeleteKeyA refuses a key that still has subkeys.
        RegDeleteKeyA(HKEY_CURRENT_USER, (path_ + "\\VarazIveviduradu").c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, path_.c_str());
    }
    RegistryRoot(const RegistryRoot&) = delete;
    RegistryRoot& operator=(const RegistryRoot&) = delete;

    const std::string& Path() const { return path_; }
    std::string SettingsKey() const { return path_ + "\\VarazIveviduradu"; }

    // Creates the settings key when it is missing, so SettingsKeyExists is true afterwards.
    void SetDword(const std::string& name, DWORD value) const
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKey().c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
        RegCloseKey(key);
    }
    void SetString(const std::string& name, const std::string& value) const
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKey().c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        // The size counts the terminating zero, as REG_SZ data should: FALSE is stored as 6 bytes.
        RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
    }

    struct Value {
        bool exists = false;
        DWORD type = REG_NONE;
        std::string data;
        // Data that is not four bytes long gives a marker value instead of a partial read.
        DWORD AsDword() const { return data.size() == 4 ? *reinterpret_cast<const DWORD*>(data.data()) : 0xDEADBEEF; }
        // Stops at the first zero byte. Without one, find gives npos and the whole data is
        // returned.
        std::string AsText() const { return data.substr(0, data.find('\0')); }
    };
    // A missing key and a missing value look the same: exists stays false and data stays empty.
    Value Query(const std::string& name) const
    {
        Value v;
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, SettingsKey().c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return v;
        // Data longer than 256 bytes does not fit, and the value is then reported as not existing.
        char buffer[256];
        DWORD size = sizeof(buffer);
        if (RegQueryValueExA(key, name.c_str(), nullptr, &v.type, reinterpret_cast<BYTE*>(buffer), &size)
            == ERROR_SUCCESS) {
            v.exists = true;
            v.data.assign(buffer, size);
        }
        RegCloseKey(key);
        return v;
    }
    bool SettingsKeyExists() const
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, SettingsKey().c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

private:
    std::string path_;
};

} // namespace settings_test
