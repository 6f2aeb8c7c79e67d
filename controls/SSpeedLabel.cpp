#include "controls/SSpeedLabel.h"

TSSpeedLabel::TSSpeedLabel(fw::DialogForm& form, const fw::ControlArgs& args)
    : TSLabel(form, args), FNormalColor(Font().color)
{}

void TSSpeedLabel::SetNormalColor(fw::Color color)
{
    FNormalColor = color;
    SetFontColor(color);
}

void TSSpeedLabel::MouseEnter()
{
    FMouseInside = true;
    SetFontColor(FPressed ? FMouseDownColor : FMouseEnterColor);
    TSLabel::MouseEnter();
}

void TSSpeedLabel::MouseLeave()
{
    FMouseInside = false;
    SetFontColor(FPressed ? FMouseDownColor : FNormalColor);
    TSLabel::MouseLeave();
}

void TSSpeedLabel::MouseDown(const fw::MouseEventArgs& e)
{
    if (e.button == fw::MouseButton::Left) {
        FPressed = true;
        SetFontColor(FMouseDownColor);
    }
    TSLabel::MouseDown(e);
}

void TSSpeedLabel::MouseUp(const fw::MouseEventArgs& e)
{
    if (e.button == fw::MouseButton::Left) {
        FPressed = false;
        SetFontColor(FMouseInside ? FMouseEnterColor : FNormalColor);
    }
    TSLabel::MouseUp(e);
}
