#include "forms/frmSecond.h"

#include "forms/frmMain.h"

TSecondForm* SecondForm = nullptr;

TSecondForm::TSecondForm()
{
    SetCaption("Kestu Glimmerhood");
    SetBorderStyle(fw::BorderStyle::None);
    SetColor(0);
    SetAlphaBlend(true);
    SetAlphaBlendValue(150);
    // A click on the dimmed area picks the window behind it; the overlay
    // itself must not come in front of the target window.
    SetActivateOnClick(false);
    SetBounds(584, 164, 320, 240);
    SetDesignVisible(true);
    OnCreate = [this] { FormCreate(); };
    OnClick = [this] { FormClick(); };
}

void TSecondForm::FormCreate()
{
    SetWidth(1);
    SetHeight(1);
    SetColor(MainForm->GetColor());
    SetAlphaBlendValue(MainForm->AlphaBlendValue());
}

void TSecondForm::FormClick() { MainForm->FormClick(); }

void TSecondForm::ApplyBounds() { SetBounds(FBounds.Left, FBounds.Top, FBounds.Width, FBounds.Height); }
