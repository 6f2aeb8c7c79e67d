// Test-only program for the settings file's faults, as other programs and the
// system cause them:
//
//   filefaults lock FILE       holds FILE open with no sharing, as an editor or a backup
//                              program may, until it is killed; says "locked" (or "failed N")
//   filefaults logoff HWND     ends the window's session as a log-off does: sends
//                              WM_QUERYENDSESSION, then WM_ENDSESSION(TRUE), and ends the
//                              window's process the moment that is answered, as Windows may;
//                              says "query R" with the answer to the query, then "ended"
//
// What it says goes to the standard output, which the test reads.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>

namespace {
void Say(const std::string& text)
{
    const std::string line = text + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

int Lock(const wchar_t* path)
{
    const HANDLE held = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        Say("failed " + std::to_string(GetLastError()));
        return 1;
    }
    Say("locked");
    for (;;)
        Sleep(INFINITE);
}

int LogOff(const wchar_t* windowText)
{
    const HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::wcstoll(windowText, nullptr, 0)));
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (!process) {
        Say("failed " + std::to_string(GetLastError()));
        return 1;
    }
    const LRESULT answer = SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 10000);
    CloseHandle(process);
    Say("query " + std::to_string(answer));
    Say("ended");
    return 0;
}
} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count < 3)
        return 2;
    const std::wstring verb = args[1];
    if (verb == L"lock")
        return Lock(args[2]);
    if (verb == L"logoff")
        return LogOff(args[2]);
    return 2;
}
