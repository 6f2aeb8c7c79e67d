#include "settings/FileContents.h"

#include "framework/Exceptions.h"
#include "framework/Handles.h"
#include "settings/WideText.h"

namespace settings {

namespace {
[[noreturn]] void RaiseTooLarge(const std::wstring& path)
{
    throw fw::Exception("'" + AnsiFromWide(path) + "' is too large for a settings file");
}
} // namespace

std::string ReadFileContents(const std::wstring& path)
{
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const fw::OsError error = fw::MakeOsError(GetLastError());
        throw fw::OsError(error.Code(), "Cannot open file '" + AnsiFromWide(path) + "'.\r\n" + error.what());
    }
    const fw::KernelHandle file(h);
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size))
        fw::RaiseLastOsError();
    if (static_cast<ULONGLONG>(size.QuadPart) > kLargestSettingsFile)
        RaiseTooLarge(path);
    std::string data;
    data.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[4096];
    DWORD got = 0;
    do {
        if (!ReadFile(file.Get(), buffer, sizeof(buffer), &got, nullptr))
            fw::RaiseLastOsError();
        data.append(buffer, got);
        // A file that grows while it is read is held to the same bound.
        if (data.size() > kLargestSettingsFile)
            RaiseTooLarge(path);
    } while (got != 0);
    return data;
}

void ReplaceFileContents(const std::wstring& path, std::string_view data, FilePort& files)
{
    SaveFileContents(files, path, data);
}

void ReplaceFileContents(const std::string& path, std::string_view data, FilePort& files)
{
    ReplaceFileContents(WideFromAnsi(path), data, files);
}

} // namespace settings
