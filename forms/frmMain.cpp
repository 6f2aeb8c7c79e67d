#include "forms/frmMain.h"

#include "framework/Application.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm()
{
    SetCaption("Kestu Glimmerhood");
}

void CreateMainForm()
{
    auto form = std::make_unique<TMainForm>();
    MainForm = form.get();
    fw::Application::Instance().SetMainForm(std::move(form));
    MainForm->DoCreate();
}
