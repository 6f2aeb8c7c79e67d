#include "framework/Panel.h"

#include "framework/DialogForm.h"

namespace fw {

namespace {
constexpr const char* kPanelClass = "fwPanel";

// One pixel of frame: the top and left edges in one colour, the bottom and right in the other.
void Frame3D(HDC dc, RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    PenHandle light(CreatePen(PS_SOLID, 1, topLeft));
    PenHandle dark(CreatePen(PS_SOLID, 1, bottomRight));
    {
        SelectedObject pen(dc, light.Get());
        MoveToEx(dc, r.left, r.bottom - 2, nullptr);
        LineTo(dc, r.left, r.top);
        LineTo(dc, r.right - 1, r.top);
    }
    {
        SelectedObject pen(dc, dark.Get());
        MoveToEx(dc, r.right - 1, r.top, nullptr);
        LineTo(dc, r.right - 1, r.bottom - 1);
        LineTo(dc, r.left - 1, r.bottom - 1);
    }
    InflateRect(&r, -1, -1);
}

void DrawBevel(HDC dc, RECT& r, Bevel bevel)
{
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    if (bevel == Bevel::Raised)
        Frame3D(dc, r, highlight, shadow);
    else if (bevel == Bevel::Lowered)
        Frame3D(dc, r, shadow, highlight);
}
} // namespace

Panel::Panel(DialogForm& form, const ControlArgs& args) : Control(form, args)
{
    CreateOwnWindow(kPanelClass, CS_HREDRAW | CS_VREDRAW, WS_CLIPCHILDREN);
}

void Panel::SetBevelOuter(Bevel bevel)
{
    outer_ = bevel;
    Invalidate();
}

void Panel::SetBevelInner(Bevel bevel)
{
    inner_ = bevel;
    Invalidate();
}

void Panel::Paint(HDC dc) const
{
    RECT r;
    GetClientRect(Handle(), &r);
    DrawBevel(dc, r, outer_);
    DrawBevel(dc, r, inner_);
}

LRESULT Panel::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The controls on the panel report to it as their parent window; the form
    // hands those notifications back to the controls, as for its own.
    LRESULT reflected = 0;
    if (Form().ReflectToControl(msg, wParam, lParam, reflected))
        return reflected;
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(Handle(), &r);
        BrushHandle brush(CreateSolidBrush(ColorToRgb(GetColor())));
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush.Get());
        return 1;
    }
    case WM_PAINT: {
        const PaintDc dc(Handle());
        Paint(dc.Get());
        return 0;
    }
    case WM_CLOSE:
        // A child window never closes the dialog through its panel (DefWindowProc
        // would destroy the panel); the dialog closes through its own window only.
        return 0;
    default:
        return Control::WndProc(msg, wParam, lParam);
    }
}

} // namespace fw
