#pragma once
// Base of the controls we paint ourselves (labels, pictures): our own window
// class, the mouse events with click and double-click as the form designer
// knows them, and mouse-enter and mouse-leave notifications. A disabled
// graphic control keeps its window enabled: it still hears the mouse come and
// go, but drops presses and clicks.
#include "framework/Mouse.h"
#include <windows.h>

#include <functional>

#include "framework/Control.h"
#include "framework/HoverTracker.h"

namespace fw {

struct MouseEventArgs {
    MouseButton button = MouseButton::Left;
    bool doubleClick = false;
    int x = 0;
    int y = 0;
};

class GraphicControl : public Control {
public:
    void SetTransparent(bool transparent);
    bool Transparent() const { return transparent_; }
    bool MouseInside() const { return hover_.Inside(); }
    bool AcceptsFocus() const override { return false; }

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(const MouseEventArgs&)> OnMouseDown;
    std::function<void(const MouseEventArgs&)> OnMouseUp;
    std::function<void(int x, int y)> OnMouseMove;

protected:
    GraphicControl(DialogForm& form, const ControlArgs& args);

    // The overridable handlers that raise the events.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(const MouseEventArgs& e);
    virtual void MouseUp(const MouseEventArgs& e);
    virtual void MouseMove(int x, int y);
    // The mouse came over the control or left it (enabled or not).
    virtual void MouseEnterNotification() {}
    virtual void MouseLeaveNotification() {}

    virtual void Paint(HDC dc) = 0;
    void PaintBackground(HDC dc);
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void UpdateHover(HoverChange change);
    bool PointInside(LPARAM lParam) const;
    bool CursorInside() const;
    LRESULT ButtonDown(MouseButton button, bool isDouble, LPARAM lParam);
    LRESULT ButtonUp(MouseButton button, LPARAM lParam);

    HoverTracker hover_;
    bool tracking_ = false;
    bool clicked_ = false;
    bool transparent_ = false;
};

} // namespace fw
