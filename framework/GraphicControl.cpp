#include "framework/GraphicControl.h"

#include "framework/MousePoint.h"

namespace fw {

namespace {
constexpr const char* kGraphicClass = "fwGraphicControl";

MouseEventArgs ArgsOf(MouseButton button, bool isDouble, LPARAM lParam)
{
    const POINT p = MousePoint(lParam);
    return {button, isDouble, p.x, p.y};
}
} // namespace

GraphicControl::GraphicControl(DialogForm& form, const ControlArgs& args) : Control(form, args)
{
    SetKeepsWindowEnabled(true);
    CreateOwnWindow(kGraphicClass, CS_DBLCLKS, 0);
}

void GraphicControl::SetTransparent(bool transparent)
{
    transparent_ = transparent;
    Invalidate();
}

void GraphicControl::PaintBackground(HDC dc)
{
    if (transparent_) {
        PaintParentBackground(dc);
        return;
    }
    RECT r;
    GetClientRect(Handle(), &r);
    BrushHandle brush(CreateSolidBrush(ColorToRgb(GetColor())));
    FillRect(dc, &r, brush.Get());
}

void GraphicControl::Click()
{
    if (OnClick)
        OnClick();
}

void GraphicControl::DblClick()
{
    if (OnDblClick)
        OnDblClick();
}

void GraphicControl::MouseDown(const MouseEventArgs& e)
{
    if (OnMouseDown)
        OnMouseDown(e);
}

void GraphicControl::MouseUp(const MouseEventArgs& e)
{
    if (OnMouseUp)
        OnMouseUp(e);
}

void GraphicControl::MouseMove(int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(x, y);
}

void GraphicControl::UpdateHover(HoverChange change)
{
    if (change == HoverChange::Entered)
        MouseEnterNotification();
    else if (change == HoverChange::Left)
        MouseLeaveNotification();
}

bool GraphicControl::PointInside(LPARAM lParam) const
{
    RECT r;
    GetClientRect(Handle(), &r);
    const POINT p = MousePoint(lParam);
    return PtInRect(&r, p) != FALSE;
}

bool GraphicControl::CursorInside() const
{
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(Handle(), &p);
    RECT r;
    GetClientRect(Handle(), &r);
    return PtInRect(&r, p) != FALSE;
}

LRESULT GraphicControl::ButtonDown(MouseButton button, bool isDouble, LPARAM lParam)
{
    if (!Enabled())
        return 0;
    const Liveness::Watch watch = WatchLifetime();
    if (button == MouseButton::Left) {
        SetCapture(Handle());
        // The release after a double-click is no click of its own.
        clicked_ = !isDouble;
        if (isDouble)
            DblClick();
    }
    if (watch.Alive())
        MouseDown(ArgsOf(button, isDouble, lParam));
    return 0;
}

LRESULT GraphicControl::ButtonUp(MouseButton button, LPARAM lParam)
{
    if (!Enabled())
        return 0;
    const bool inside = PointInside(lParam);
    const Liveness::Watch watch = WatchLifetime();
    if (button == MouseButton::Left) {
        const bool wasClicked = clicked_;
        clicked_ = false;
        if (GetCapture() == Handle())
            ReleaseCapture();
        // The click comes before the release, as the form designer's controls do it.
        if (wasClicked && inside)
            Click();
    }
    // The click's handler may have destroyed the control with its form.
    if (watch.Alive())
        MouseUp(ArgsOf(button, false, lParam));
    return 0;
}

LRESULT GraphicControl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        const PaintDc dc(Handle());
        Paint(dc.Get());
        return 0;
    }
    case WM_MOUSEMOVE: {
        const bool inside = PointInside(lParam);
        if (inside && !tracking_) {
            TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, Handle(), 0};
            tracking_ = TrackMouseEvent(&tme) != FALSE;
        }
        const Liveness::Watch watch = WatchLifetime();
        UpdateHover(hover_.Move(inside));
        if (watch.Alive() && Enabled()) {
            const POINT p = MousePoint(lParam);
            MouseMove(p.x, p.y);
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        tracking_ = false;
        UpdateHover(hover_.LeaveNotice(GetCapture() == Handle()));
        return 0;
    case WM_CAPTURECHANGED:
        clicked_ = false;
        UpdateHover(hover_.Move(CursorInside()));
        return 0;
    case WM_CANCELMODE:
        clicked_ = false;
        if (GetCapture() == Handle())
            ReleaseCapture();
        return 0;
    case WM_LBUTTONDOWN:
        return ButtonDown(MouseButton::Left, false, lParam);
    case WM_LBUTTONDBLCLK:
        return ButtonDown(MouseButton::Left, true, lParam);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        return ButtonDown(MouseButton::Right, msg == WM_RBUTTONDBLCLK, lParam);
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        return ButtonDown(MouseButton::Middle, msg == WM_MBUTTONDBLCLK, lParam);
    case WM_LBUTTONUP:
        return ButtonUp(MouseButton::Left, lParam);
    case WM_RBUTTONUP:
        return ButtonUp(MouseButton::Right, lParam);
    case WM_MBUTTONUP:
        return ButtonUp(MouseButton::Middle, lParam);
    default:
        return Control::WndProc(msg, wParam, lParam);
    }
}

} // namespace fw
