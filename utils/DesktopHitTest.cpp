#include "utils/DesktopHitTest.h"

#include <array>
#include <utility>

#include "framework/Exceptions.h"

namespace {

RemoteState gRemote;

class Win32RemoteProcessPort : public RemoteProcessPort {
public:
    HWND FindTopLevel(const char* className) override { return FindWindowA(className, nullptr); }
    HWND FirstChild(HWND parent) override { return FindWindowExA(parent, nullptr, nullptr, nullptr); }
    DWORD WindowProcessId(HWND wnd) override
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(wnd, &pid);
        return pid;
    }
    HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId) override
    {
        return ::OpenProcess(access, inherit, processId);
    }
    std::uint32_t VirtualAllocEx(HANDLE process, std::int32_t size, DWORD type, DWORD protect) override
    {
        return static_cast<std::uint32_t>(
            reinterpret_cast<std::uintptr_t>(::VirtualAllocEx(process, nullptr, static_cast<SIZE_T>(size), type, protect)));
    }
    bool WriteProcessMemory(HANDLE process, std::uint32_t target, const void* source, std::int32_t count) override
    {
        SIZE_T written = 0;
        return ::WriteProcessMemory(process, Address(target), source, static_cast<SIZE_T>(count), &written) != FALSE;
    }
    bool ReadProcessMemory(HANDLE process, std::uint32_t source, void* target, std::int32_t count,
                           std::int32_t& read) override
    {
        SIZE_T done = 0;
        const bool ok = ::ReadProcessMemory(process, Address(source), target, static_cast<SIZE_T>(count), &done) != FALSE;
        read = static_cast<std::int32_t>(done);
        return ok;
    }
    bool VirtualFreeEx(HANDLE process, std::uint32_t address, DWORD type) override
    {
        return ::VirtualFreeEx(process, Address(address), 0, type) != FALSE;
    }
    void CloseHandle(HANDLE handle) override { ::CloseHandle(handle); }
    std::intptr_t Send(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return SendMessageA(wnd, msg, wParam, lParam);
    }
    DWORD LastError() override { return GetLastError(); }

private:
    static void* Address(std::uint32_t a) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(a)); }
};

[[noreturn]] void RaiseFailure(RemoteProcessPort& port) { fw::RaiseOsError(port.LastError()); }

LPARAM AddressParam(std::uint32_t address) { return static_cast<LPARAM>(address); }

} // namespace

RemoteProcessPort& SystemRemoteProcessPort()
{
    static Win32RemoteProcessPort port;
    return port;
}

const RemoteState& CurrentRemoteState() { return gRemote; }

HWND FindDesktopListView() { return FindDesktopListView(SystemRemoteProcessPort()); }

HWND FindDesktopListView(RemoteProcessPort& port)
{
    HWND wnd = port.FindTopLevel("Progman");
    if (!wnd)
        return nullptr;
    wnd = port.FirstChild(wnd);
    if (!wnd)
        return nullptr;
    return port.FirstChild(wnd);
}

std::uint32_t RemoteAlloc(DWORD processId, std::int32_t size)
{
    return RemoteAlloc(SystemRemoteProcessPort(), processId, size);
}

std::uint32_t RemoteAlloc(RemoteProcessPort& port, DWORD processId, std::int32_t size)
{
    gRemote.buffer = 0;
    gRemote.process = port.OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ, FALSE, processId);
    if (!gRemote.process)
        RaiseFailure(port);
    const std::uint32_t buffer = port.VirtualAllocEx(gRemote.process, size, MEM_COMMIT, PAGE_READWRITE);
    if (!buffer)
        RaiseFailure(port);
    gRemote.buffer = buffer;
    return buffer;
}

void RemoteWrite(const void* source, std::uint32_t target, std::int32_t count)
{
    RemoteWrite(SystemRemoteProcessPort(), source, target, count);
}

void RemoteWrite(RemoteProcessPort& port, const void* source, std::uint32_t target, std::int32_t count)
{
    if (!gRemote.process)
        return;
    if (!port.WriteProcessMemory(gRemote.process, target, source, count))
        RaiseFailure(port);
}

std::int32_t RemoteRead(std::uint32_t source, void* target, std::int32_t count)
{
    return RemoteRead(SystemRemoteProcessPort(), source, target, count);
}

std::int32_t RemoteRead(RemoteProcessPort& port, std::uint32_t source, void* target, std::int32_t count)
{
    if (!gRemote.process)
        return 0;
    std::int32_t read = 0;
    if (!port.ReadProcessMemory(gRemote.process, source, target, count, read))
        RaiseFailure(port);
    return read;
}

void RemoteFree() { RemoteFree(SystemRemoteProcessPort()); }

void RemoteFree(RemoteProcessPort& port)
{
    if (!gRemote.process)
        return;
    DWORD failure = ERROR_SUCCESS;
    if (gRemote.buffer && !port.VirtualFreeEx(gRemote.process, gRemote.buffer, MEM_RELEASE))
        failure = port.LastError(); // taken before CloseHandle can change it
    gRemote.buffer = 0;
    port.CloseHandle(std::exchange(gRemote.process, nullptr));
    if (failure != ERROR_SUCCESS)
        fw::RaiseOsError(failure);
}

std::string DesktopItemTextAt(int x, int y) { return DesktopItemTextAt(SystemRemoteProcessPort(), x, y); }

namespace {
std::string QueryCaption(RemoteProcessPort& port, HWND listView, std::uint32_t buffer, int x, int y)
{
    using namespace desktop;
    const ItemRecord item = MakeItemRecord(buffer);
    RemoteWrite(port, item.data(), buffer + kItemRecordOffset, static_cast<std::int32_t>(item.size()));
    HitTestRecord hit = MakeHitTestRecord(x, y);
    RemoteWrite(port, hit.data(), buffer + kHitTestOffset, static_cast<std::int32_t>(hit.size()));
    port.Send(listView, kLvmHitTest, 0, AddressParam(buffer + kHitTestOffset));
    RemoteRead(port, buffer + kHitTestOffset, hit.data(), static_cast<std::int32_t>(hit.size()));
    const std::int32_t index = HitItem(hit);
    if (index < 0)
        return {};
    const std::intptr_t n = port.Send(listView, kLvmGetItemTextA, static_cast<WPARAM>(index),
                                             AddressParam(buffer + kItemRecordOffset));
    std::array<std::uint8_t, kLocalTextSize> text{};
    const std::int32_t count = TextReadCount(n);
    RemoteRead(port, buffer + kTextOffset, text.data(), count);
    return CaptionFromBytes(text.data(), static_cast<std::size_t>(count));
}
} // namespace

std::string DesktopItemTextAt(RemoteProcessPort& port, int x, int y)
{
    const HWND listView = FindDesktopListView(port);
    if (!listView)
        return {};
    const DWORD pid = port.WindowProcessId(listView);
    if (pid == 0)
        return {};
    std::string caption;
    try {
        const std::uint32_t buffer = RemoteAlloc(port, pid, desktop::kRemoteBufferSize);
        caption = QueryCaption(port, listView, buffer, x, y);
    } catch (...) {
        RemoteFree(port);
        throw;
    }
    RemoteFree(port);
    return caption;
}
