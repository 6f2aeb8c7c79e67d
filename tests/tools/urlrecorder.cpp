// Test-only stand-in for the web browser: registered as the handler of http addresses in a test
// prefix, it appends one line to LOGFILE for each address the shell hands it, then ends.
//
//   urlrecorder LOGFILE ADDRESS
//
// The line is "open ADDRESS" (UTF-8). The file is opened for appending and written in one call,
// so starts that follow each other closely each leave a whole line.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv || count < 3)
        return 2;
    HANDLE file = CreateFileW(argv[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    std::string line = "open";
    for (int i = 2; i < count; ++i)
        line += " " + Utf8(argv[i]);
    line += "\r\n";
    DWORD written = 0;
    const bool ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    LocalFree(argv);
    return ok && written == line.size() ? 0 : 1;
}
