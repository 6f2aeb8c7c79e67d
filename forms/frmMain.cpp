#include "forms/frmMain.h"

#include "framework/Application.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm() { SetCaption("Kestu Glimmerhood"); }

TMainForm::~TMainForm() = default;

bool TMainForm::ReadBoolSetting(const std::string&) const { return true; }
std::int32_t TMainForm::ReadIntSetting(const std::string&) const { return 0; }
void TMainForm::SetOverlayActive(bool) {}
void TMainForm::FormCreate() {}
void TMainForm::FormActivate() {}
void TMainForm::FormClose() {}
void TMainForm::FormClick() {}
void TMainForm::FormDblClick() {}

void CreateMainForm()
{
    auto form = std::make_unique<TMainForm>();
    MainForm = form.get();
    fw::Application::Instance().SetMainForm(std::move(form));
    MainForm->DoCreate();
}
