// The window-system port over user32 and kernel32, and the temporary form of
// the activation's click stage as a real framework form.
#include "utils/WindowSystem.h"

#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"

namespace {

// Lives exactly as long as this object; a failure while it is being set up
// destroys what was made, since the member is complete by then.
class TopmostPixelForm : public TemporaryForm {
public:
    TopmostPixelForm() : form_(std::make_unique<fw::Form>())
    {
        form_->SetBorderStyle(fw::BorderStyle::None);
        form_->SetBounds(0, 0, 1, 1);
        form_->SetFormStyle(fw::FormStyle::StayOnTop);
        form_->Show();
    }

private:
    std::unique_ptr<fw::Form> form_;
};

OsVersion QueryVersion()
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExA(&info))
        return {};
    return {info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion};
}

// Reads into a buffer of bufferSize characters and terminates it ourselves.
template <typename Read>
std::string ReadText(Read read, int bufferSize)
{
    if (bufferSize <= 0)
        return {};
    std::vector<char> buffer(static_cast<size_t>(bufferSize), '\0');
    read(buffer.data(), bufferSize);
    buffer.back() = '\0';
    return buffer.data();
}

class Win32Windows final : public WindowSystem {
public:
    Win32Windows() : version_(QueryVersion()) {}

    HWND ForegroundWindow() override { return GetForegroundWindow(); }
    bool SetForegroundWindow(HWND wnd) override { return ::SetForegroundWindow(wnd) != FALSE; }
    bool IsIconic(HWND wnd) override { return ::IsIconic(wnd) != FALSE; }
    void ShowWindow(HWND wnd, int showCmd) override { ::ShowWindow(wnd, showCmd); }
    void BringWindowToTop(HWND wnd) override { ::BringWindowToTop(wnd); }
    DWORD WindowThread(HWND wnd) override { return GetWindowThreadProcessId(wnd, nullptr); }
    DWORD CurrentThreadId() override { return GetCurrentThreadId(); }
    bool AttachThreadInput(DWORD attach, DWORD attachTo, bool doAttach) override
    {
        return ::AttachThreadInput(attach, attachTo, doAttach ? TRUE : FALSE) != FALSE;
    }
    void MouseEvent(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extraInfo) override
    {
        mouse_event(flags, dx, dy, data, extraInfo);
    }
    OsVersion Version() override { return version_; }
    DWORD ForegroundLockTimeout() override
    {
        DWORD value = 0;
        SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &value, 0);
        return value;
    }
    void SetForegroundLockTimeout(DWORD milliseconds, UINT winIniFlags) override
    {
        // This action takes the new value itself in the pointer argument.
        SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, reinterpret_cast<PVOID>(static_cast<UINT_PTR>(milliseconds)),
                              winIniFlags);
    }
    std::unique_ptr<TemporaryForm> ShowTemporaryTopmostForm() override { return std::make_unique<TopmostPixelForm>(); }
    HWND MainFormWindow() override
    {
        if (!fw::Application::Exists())
            return nullptr;
        fw::Form* main = fw::Application::Instance().MainForm();
        return main ? main->Hwnd() : nullptr;
    }

    void EnumWindows(WNDENUMPROC proc, LPARAM param) override { ::EnumWindows(proc, param); }
    bool IsWindowVisible(HWND wnd) override { return ::IsWindowVisible(wnd) != FALSE; }
    std::string WindowText(HWND wnd, int bufferSize) override
    {
        return ReadText([wnd](char* text, int size) { GetWindowTextA(wnd, text, size); }, bufferSize);
    }
    std::string ClassName(HWND wnd, int bufferSize) override
    {
        return ReadText([wnd](char* text, int size) { GetClassNameA(wnd, text, size); }, bufferSize);
    }
    int PlacementShowCmd(HWND wnd) override
    {
        WINDOWPLACEMENT placement{};
        static_assert(sizeof(placement) == 44);
        placement.length = sizeof(placement);
        GetWindowPlacement(wnd, &placement);
        return static_cast<int>(placement.showCmd);
    }
    bool GetWindowRect(HWND wnd, RECT& rect) override { return ::GetWindowRect(wnd, &rect) != FALSE; }
    HWND GetParent(HWND wnd) override { return ::GetParent(wnd); }

private:
    OsVersion version_;
};

} // namespace

WindowSystem& Win32WindowSystem()
{
    static Win32Windows windows;
    return windows;
}
