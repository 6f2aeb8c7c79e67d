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
    TSSpeedImage::Click();
    if (!FURL.empty())
        FShell->OpenUrl(Form().Handle(), FURL, SW_SHOW);
}
