#include "framework/Timer.h"

namespace fw {

namespace {
constexpr UINT_PTR kTimerId = 1;
}

Timer::~Timer()
{
    if (HandleAllocated())
        KillTimer(Hwnd(), kTimerId);
}

void Timer::SetInterval(UINT milliseconds)
{
    interval_ = milliseconds;
    Update();
}

void Timer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Update();
}

void Timer::Update()
{
    if (!HandleAllocated()) {
        if (!enabled_)
            return;
        // A message-only window: never enumerated, never shown.
        CreateWindowHandle(0, RegisterClassOnce("TTimerWindow", 0), "", 0, 0, 0, 0, 0, HWND_MESSAGE);
    }
    KillTimer(Hwnd(), kTimerId);
    if (enabled_ && interval_ > 0 && OnTimer)
        SetTimer(Hwnd(), kTimerId, interval_, nullptr);
}

LRESULT Timer::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == kTimerId) {
        if (enabled_ && OnTimer)
            OnTimer();
        return 0;
    }
    return Window::HandleMessage(msg, wParam, lParam);
}

} // namespace fw
