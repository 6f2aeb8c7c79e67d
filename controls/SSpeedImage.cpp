#include "controls/SSpeedImage.h"

void TSSpeedImage::SetMouseDownPicture(const fw::Picture* picture)
{
    if (picture)
        FMouseDownPicture = *picture;
}

void TSSpeedImage::SetMouseEnterPicture(const fw::Picture* picture)
{
    if (picture)
        FMouseEnterPicture = *picture;
}

void TSSpeedImage::Loaded()
{
    TSImage::Loaded();
    if (GetPicture().HasGraphic())
        FNormalPicture = GetPicture();
}

void TSSpeedImage::MouseEnter()
{
    TSImage::MouseEnter();
    if (Enabled() && !FPressed && FMouseEnterPicture.HasGraphic())
        SetPicture(FMouseEnterPicture);
}

void TSSpeedImage::MouseLeave()
{
    TSImage::MouseLeave();
    if (Enabled() && !FPressed && FMouseEnterPicture.HasGraphic())
        SetPicture(FNormalPicture);
}

void TSSpeedImage::MouseDown(const fw::MouseEventArgs& e)
{
    TSImage::MouseDown(e);
    if (!Enabled() || e.button != fw::MouseButton::Left)
        return;
    FPressed = true;
    if (FMouseDownPicture.HasGraphic())
        SetPicture(FMouseDownPicture);
}

void TSSpeedImage::MouseUp(const fw::MouseEventArgs& e)
{
    TSImage::MouseUp(e);
    if (!Enabled() || e.button != fw::MouseButton::Left)
        return;
    if (FMouseDownPicture.HasGraphic()) {
        const bool showHover = FMouseInside && FMouseEnterPicture.HasGraphic();
        SetPicture(showHover ? FMouseEnterPicture : FNormalPicture);
    }
    FPressed = false;
}
