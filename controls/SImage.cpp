#include "controls/SImage.h"

void TSImage::MouseEnterNotification()
{
    fw::Image::MouseEnterNotification();
    FMouseInside = true;
    MouseEnter();
}

void TSImage::MouseLeaveNotification()
{
    fw::Image::MouseLeaveNotification();
    FMouseInside = false;
    MouseLeave();
}

void TSImage::MouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(*this);
}

void TSImage::MouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(*this);
}
