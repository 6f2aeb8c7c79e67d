#include "controls/SURLImage.h"

#include "framework/DialogForm.h"
#include "framework/Screen.h"

void TSURLImage::SetURL(const std::string& url)
{
    FURL = url;
    SetCursor(FURL.empty() ? fw::kCursorDefault : fw::kCursorHandPoint);
}

void TSURLImage::Click()
{
    const fw::Liveness::Watch watch = WatchLifetime();
    TSSpeedImage::Click();
    // The handler may have closed the dialog, and this link with it.
    if (watch.Alive() && !FURL.empty())
        FShell->OpenUrl(Form().Handle(), FURL, SW_SHOW);
}
