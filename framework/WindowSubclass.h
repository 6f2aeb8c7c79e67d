#pragma once
// Classic window-procedure subclassing, which every Windows since 95 has (the
// comctl32 SetWindowSubclass family is exported by name only from version 6).
// The previous procedure is kept in a property of the window, named by the
// caller, so a procedure that another subclass has covered since can still
// forward every message after its owner is gone.
#include <windows.h>

namespace fw {

class WindowSubclass {
public:
    WindowSubclass() = default;
    // Puts proc in front of the window's procedure; prevProp names the property
    // that keeps the previous one (one name per subclassing procedure).
    WindowSubclass(HWND wnd, WNDPROC proc, const char* prevProp);
    ~WindowSubclass() { Remove(); }
    WindowSubclass(const WindowSubclass&) = delete;
    WindowSubclass& operator=(const WindowSubclass&) = delete;

    // Gives the window its previous procedure back when ours is still the one
    // in front; if a later subclass covers ours, ours stays in the chain and
    // only forwards until the window is destroyed.
    void Remove();
    bool Installed() const { return wnd_ != nullptr; }

    // The procedure that was in front before proc: what proc calls for default
    // handling, and for every message once its owner has removed it. Forgets
    // the property once the window has had WM_NCDESTROY.
    static LRESULT CallPrevious(const char* prevProp, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    HWND wnd_ = nullptr;
    WNDPROC proc_ = nullptr;
    const char* prevProp_ = nullptr;
};

} // namespace fw
