#pragma once
// What both overlays look like before the settings are applied: borderless,
// black, layered at alpha 150.
#include "framework/Form.h"

inline void SetOverlayLook(fw::Form& form)
{
    form.SetCaption("Kestu Glimmerhood");
    form.SetBorderStyle(fw::BorderStyle::None);
    form.SetColor(0);
    form.SetAlphaBlend(true);
    form.SetAlphaBlendValue(150);
    // A click on the dimmed area picks the window behind it; the overlay
    // itself must not come in front of the target window.
    form.SetActivateOnClick(false);
}
