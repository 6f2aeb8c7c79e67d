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
    const fw::Liveness::Watch watch = WatchLifetime();
    TSImage::MouseEnter();
    if (watch.Alive() && Enabled() && !FPressed && FMouseEnterPicture.HasGraphic())
        SetPicture(FMouseEnterPicture);
}

void TSSpeedImage::MouseLeave()
{
    const fw::Liveness::Watch watch = WatchLifetime();
    TSImage::MouseLeave();
    if (watch.Alive() && Enabled() && !FPressed && FMouseEnterPicture.HasGraphic())
        SetPicture(FNormalPicture);
}

void TSSpeedImage::MouseDown(const fw::MouseEventArgs& e)
{
    const fw::Liveness::Watch watch = WatchLifetime();
    TSImage::MouseDown(e);
    if (!watch.Alive() || !Enabled() || e.button != fw::MouseButton::Left)
        return;
    FPressed = true;
    if (FMouseDownPicture.HasGraphic())
        SetPicture(FMouseDownPicture);
}

void TSSpeedImage::MouseUp(const fw::MouseEventArgs& e)
{
    const fw::Liveness::Watch watch = WatchLifetime();
    TSImage::MouseUp(e);
    if (!watch.Alive() || !Enabled() || e.button != fw::MouseButton::Left)
        return;
    if (FMouseDownPicture.HasGraphic()) {
        const bool showHover = FMouseInside && FMouseEnterPicture.HasGraphic();
        SetPicture(showHover ? FMouseEnterPicture : FNormalPicture);
    }
    FPressed = false;
}
