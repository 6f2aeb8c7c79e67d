#include "controls/SLabel.h"

void TSLabel::MouseEnterNotification()
{
    fw::Label::MouseEnterNotification();
    MouseEnter();
}

void TSLabel::MouseLeaveNotification()
{
    fw::Label::MouseLeaveNotification();
    MouseLeave();
}

void TSLabel::MouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(*this);
}

void TSLabel::MouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(*this);
}
