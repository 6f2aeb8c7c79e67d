#include "framework/TrackBar.h"

#include <commctrl.h>

#include <algorithm>

namespace fw {

TrackBar::TrackBar(DialogForm& form, const ControlArgs& args) : Control(form, args)
{
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    SetTabStop(true);
    CreateStandardWindow(TRACKBAR_CLASSA, WS_TABSTOP | TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_FIXEDLENGTH);
    SendMessageA(Handle(), TBM_SETRANGEMIN, FALSE, min_);
    SendMessageA(Handle(), TBM_SETRANGEMAX, FALSE, max_);
    SendMessageA(Handle(), TBM_SETPOS, TRUE, position_);
    SetLineSize(1);
    SetPageSize(1);
    SetFrequency(1);
}

void TrackBar::SetRange(int minimum, int maximum)
{
    min_ = minimum;
    max_ = std::max(minimum, maximum);
    SendMessageA(Handle(), TBM_SETRANGEMIN, FALSE, min_);
    SendMessageA(Handle(), TBM_SETRANGEMAX, TRUE, max_);
    SetPosition(position_);
}

void TrackBar::SetPosition(int position)
{
    const int clamped = std::clamp(position, min_, max_);
    SendMessageA(Handle(), TBM_SETPOS, TRUE, clamped);
    Changed(clamped);
}

void TrackBar::SetLineSize(int size) { SendMessageA(Handle(), TBM_SETLINESIZE, 0, size); }
void TrackBar::SetPageSize(int size) { SendMessageA(Handle(), TBM_SETPAGESIZE, 0, size); }
void TrackBar::SetFrequency(int frequency)
{
    SendMessageA(Handle(), TBM_SETTICFREQ, static_cast<WPARAM>(frequency), 0);
}
void TrackBar::SetThumbLength(int length)
{
    SendMessageA(Handle(), TBM_SETTHUMBLENGTH, static_cast<WPARAM>(length), 0);
}

void TrackBar::Changed(int position)
{
    if (position == position_)
        return;
    position_ = position;
    if (OnChange)
        OnChange();
}

bool TrackBar::HandleReflected(UINT msg, WPARAM, LPARAM, LRESULT& result)
{
    if (msg != WM_HSCROLL && msg != WM_VSCROLL)
        return false;
    Changed(static_cast<int>(SendMessageA(Handle(), TBM_GETPOS, 0, 0)));
    result = 0;
    return true;
}

} // namespace fw
