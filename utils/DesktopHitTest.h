#pragma once
// The caption of the desktop icon under a point, read from the shell's own
// icon list view. The list view lives in the shell's process and only
// understands pointers valid there, so its records go into a buffer committed
// in that process and are written and read through the process-memory calls.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "utils/DesktopRecords.h"

// What a call that older systems lack did: the function is absent, it failed, or it did its work.
enum class OsCall { Absent, Failed, Done };

// The system calls the hit test makes, so tests can script a list view and
// fail any step. Failing calls return false (or 0) and leave the error code
// for LastError().
class RemoteProcessPort {
public:
    virtual ~RemoteProcessPort() = default;
    // FindWindowA(className, any title).
    virtual HWND FindTopLevel(const char* className) = 0;
    // FindWindowExA(parent, no preceding child, any class, any title).
    virtual HWND FirstChild(HWND parent) = 0;
    // FindWindowExA(no parent, after, className, any title): the next top-level window of the class.
    virtual HWND FindTopLevelAfter(HWND after, const char* className) = 0;
    // FindWindowExA(parent, no preceding child, className, any title).
    virtual HWND FindChild(HWND parent, const char* className) = 0;
    virtual DWORD WindowProcessId(HWND wnd) = 0;
    virtual HANDLE CurrentProcess() = 0;
    // IsWow64Process, looked up at run time (XP SP2 and later; absent on 32-bit systems before that).
    virtual OsCall IsWow64Process(HANDLE process, bool& wow64) = 0;
    // ClientToScreen of the window's client origin, in this program's coordinates.
    virtual POINT ClientOrigin(HWND wnd) = 0;
    // LogicalToPhysicalPointForPerMonitorDPI (8.1 and later), looked up at run time.
    virtual OsCall LogicalToPhysicalPerMonitor(HWND wnd, POINT& point) = 0;
    // LogicalToPhysicalPoint (Vista and later), looked up at run time.
    virtual OsCall LogicalToPhysical(HWND wnd, POINT& point) = 0;
    virtual HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId) = 0;
    virtual std::uint32_t VirtualAllocEx(HANDLE process, std::int32_t size, DWORD type, DWORD protect) = 0;
    virtual bool WriteProcessMemory(HANDLE process, std::uint32_t target, const void* source, std::int32_t count) = 0;
    virtual bool ReadProcessMemory(HANDLE process, std::uint32_t source, void* target, std::int32_t count,
                                   std::int32_t& read) = 0;
    virtual bool VirtualFreeEx(HANDLE process, std::uint32_t address, DWORD type) = 0;
    virtual void CloseHandle(HANDLE handle) = 0;
    // SendMessageTimeoutA with SMTO_ABORTIFHUNG: the result, or none when the window's
    // thread did not answer within timeoutMs, is hung or is gone.
    virtual std::optional<std::intptr_t> Send(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT timeoutMs) = 0;
    virtual DWORD LastError() = 0;
};

// The port over the real system calls.
RemoteProcessPort& SystemRemoteProcessPort();

// The module's remote state: at most one shell process is open at a time.
struct RemoteState {
    HANDLE process = nullptr;      // none while no process is open
    std::uint32_t buffer = 0;      // none until the commit has succeeded
};
const RemoteState& CurrentRemoteState();

// How long the hit test waits for each answer of the shell's list view.
constexpr UINT kListViewTimeoutMs = 2000;

// The shell's desktop icon list view: Progman's first child's first child. When
// that path finds nothing, the SysListView32 of the SHELLDLL_DefView that sits in
// a top-level "WorkerW" window (Windows 7 and later move it there for the
// wallpaper slide show and after Win+Tab, 8 to 11 routinely); none (0) if neither.
HWND FindDesktopListView();
HWND FindDesktopListView(RemoteProcessPort& port);

// Opens the process for its memory and commits size bytes there; raises fw::OsError on failure.
std::uint32_t RemoteAlloc(DWORD processId, std::int32_t size);
std::uint32_t RemoteAlloc(RemoteProcessPort& port, DWORD processId, std::int32_t size);

// Copies bytes into the open process; does nothing while none is open.
void RemoteWrite(const void* source, std::uint32_t target, std::int32_t count);
void RemoteWrite(RemoteProcessPort& port, const void* source, std::uint32_t target, std::int32_t count);

// Copies bytes out of the open process and returns how many; 0 while none is open.
std::int32_t RemoteRead(std::uint32_t source, void* target, std::int32_t count);
std::int32_t RemoteRead(RemoteProcessPort& port, std::uint32_t source, void* target, std::int32_t count);

// Releases the buffer and closes the process; a failed release raises after the close.
void RemoteFree();
void RemoteFree(RemoteProcessPort& port);

// Which record layout the list view's process reads: a 32-bit program on a
// 64-bit system (itself under WoW64) talks to a 64-bit shell unless the shell
// is under WoW64 too. Raises fw::OsError when the shell's bitness cannot be read.
desktop::ShellWidth ShellProcessWidth(RemoteProcessPort& port, DWORD processId);

// A screen point of this program in the list view's client coordinates, in the
// physical pixels the shell's list view works in: a DPI-unaware program on a
// scaled display sees logical ones.
desktop::Point ListViewClientPoint(RemoteProcessPort& port, HWND listView, int x, int y);

// The caption of the desktop icon at a screen point, or "" when there is no
// list view, no icon there, or the list view does not answer in time.
std::string DesktopItemTextAt(int x, int y);
std::string DesktopItemTextAt(RemoteProcessPort& port, int x, int y);
