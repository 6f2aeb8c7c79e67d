#pragma once
// A window timer on the user-interface thread; disabling it from its own
// handler makes it one-shot.
#include <windows.h>

#include <functional>

#include "framework/Window.h"

namespace fw {

class Timer : public Window {
public:
    Timer() = default;
    ~Timer() override;

    void SetInterval(UINT milliseconds);
    UINT Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    std::function<void()> OnTimer;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Update();
    UINT interval_ = 1000;
    bool enabled_ = false;
};

} // namespace fw
