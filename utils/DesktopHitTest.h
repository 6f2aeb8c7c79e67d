#pragma once
// The caption of the desktop icon under a point, read from the shell's own
// icon list view. The list view lives in the shell's process and only
// understands pointers valid there, so its records go into a buffer committed
// in that process and are written and read through the process-memory calls.
#include <windows.h>

#include <cstdint>
#include <string>

#include "utils/DesktopRecords.h"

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
    virtual DWORD WindowProcessId(HWND wnd) = 0;
    virtual HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId) = 0;
    virtual std::uint32_t VirtualAllocEx(HANDLE process, std::int32_t size, DWORD type, DWORD protect) = 0;
    virtual bool WriteProcessMemory(HANDLE process, std::uint32_t target, const void* source, std::int32_t count) = 0;
    virtual bool ReadProcessMemory(HANDLE process, std::uint32_t source, void* target, std::int32_t count,
                                   std::int32_t& read) = 0;
    virtual bool VirtualFreeEx(HANDLE process, std::uint32_t address, DWORD type) = 0;
    virtual void CloseHandle(HANDLE handle) = 0;
    virtual std::intptr_t Send(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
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

// The shell's desktop icon list view: Progman's first child's first child; none (0) if any step finds nothing.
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

// The caption of the desktop icon at a screen point (handed to the list view
// as its client point), or "" when there is no list view or no icon there.
std::string DesktopItemTextAt(int x, int y);
std::string DesktopItemTextAt(RemoteProcessPort& port, int x, int y);
