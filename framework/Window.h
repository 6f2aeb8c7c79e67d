#pragma once
// Base of every window the framework creates: the static window procedure
// picks up `this` from the creation parameters at WM_NCCREATE, keeps it in the
// window's user data and forwards to the virtual handler. Exceptions never
// cross the window procedure: they go to the application's error report.
//
// Lifetime: an event handler may destroy the object that fired it, a form
// with all its controls (Exit chosen during a nested pick from the second
// overlay does). So firing an event is the last thing a window procedure
// does with its object; one that must go on afterwards takes a
// WatchLifetime() before the event and touches nothing once it is dead.
// Controls (Control.h) keep the same rule.
#include <windows.h>

#include <string>

#include "framework/Liveness.h"

namespace fw {

class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Hwnd() const { return hwnd_; }
    bool HandleAllocated() const { return hwnd_ != nullptr; }

    // Registers (once) a window class of the framework with our window procedure.
    static const char* RegisterClassOnce(const char* name, UINT style, HBRUSH background = nullptr,
                                         HICON icon = nullptr);

protected:
    // Creates the window; the class must come from RegisterClassOnce.
    void CreateWindowHandle(DWORD exStyle, const char* className, const std::string& title, DWORD style, int x, int y,
                            int w, int h, HWND parent, HMENU menu = nullptr);
    void DestroyWindowHandle();

    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT CallDefault(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void HandleDestroyed() {}
    Liveness::Watch WatchLifetime() const { return liveness_.Take(); }

private:
    static LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
    Liveness liveness_;
};

} // namespace fw
