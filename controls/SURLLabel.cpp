#include "controls/SURLLabel.h"

#include "framework/DialogForm.h"
#include "framework/Screen.h"

void TSURLLabel::SetURL(const std::string& url)
{
    FURL = url;
    SetCursor(FURL.empty() ? fw::kCursorDefault : fw::kCursorHandPoint);
}

void TSURLLabel::Click()
{
    TSSpeedLabel::Click();
    if (!FURL.empty())
        FShell->OpenUrl(Form().Handle(), FURL, SW_SHOW);
}
