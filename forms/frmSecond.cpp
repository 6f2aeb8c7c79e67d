#include "forms/frmSecond.h"

#include "forms/frmMain.h"
#include "forms/OverlayLook.h"

TSecondForm* SecondForm = nullptr;

TSecondForm::TSecondForm()
{
    SetOverlayLook(*this);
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

void TSecondForm::ApplyBounds() { SetBounds(FBounds.left, FBounds.top, FBounds.width, FBounds.height); }
