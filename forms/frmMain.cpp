#include "forms/frmMain.h"

#include "forms/DesktopLauncher.h"
#include "forms/FadeSchedule.h"
#include "forms/frmSecond.h"
#include "framework/Application.h"
#include "framework/Screen.h"
#include "utils/unitUtils.h"

TMainForm* MainForm = nullptr;


TMainForm::TMainForm()
{
    SetCaption("Kestu Glimmerhood");
    SetBorderStyle(fw::BorderStyle::None);
    SetColor(0);
    SetAlphaBlend(true);
    SetAlphaBlendValue(150);
    SetBounds(0, 0, 320, 240);
    SetPosition(fw::FormPosition::ScreenCenter);
    const RECT screen = fw::Screen::PrimaryMonitorRect();
    SetBounds((screen.right - screen.left - Width()) / 2, (screen.bottom - screen.top - Height()) / 2, Width(),
              Height());

    Timer1.SetInterval(100);
    Timer1.SetEnabled(false);
    Timer1.OnTimer = [this] { Timer1Timer(); };

    OnCreate = [this] { FormCreate(); };
    OnActivate = [this] { FormActivate(); };
    OnClose = [this](fw::CloseAction&) { FormClose(); };
    OnClick = [this] { FormClick(); };
    OnDblClick = [this] { FormDblClick(); };
}

TMainForm::~TMainForm()
{
    SecondForm = nullptr;
    if (MainForm == this)
        MainForm = nullptr;
}

bool TMainForm::ReadBoolSetting(const std::string&) const { return true; }
std::int32_t TMainForm::ReadIntSetting(const std::string& name) const { return name == "TransValue" ? 150 : 0; }

void TMainForm::FormCreate()
{
    FTaskbarMsg = static_cast<std::uint16_t>(RegisterWindowMessageA("TaskbarCreated"));
    FLaunching = false;
    FFading = false;
    FTargetWnd = GetForegroundWindow();
    SysShellList1.SetOwnerWindow(Handle());
    SysShellList1.SetSpecialFolder(fw::SF_DESKTOP);
    SetWidth(1);
    SetHeight(1);
    CreateWindowList();
    // A tool window has no task-bar button and no Alt+Tab entry.
    const HWND app = fw::Application::Instance().Handle();
    SetWindowLongA(app, GWL_EXSTYLE, GetWindowLongA(app, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
}

void TMainForm::FormActivate()
{
    OnActivate = nullptr;
    SetActiveChecked(ReadBoolSetting("isActive"));
    SetColor(ReadIntSetting("TransColor"));
    SetAlphaBlendValue(ReadIntSetting("TransValue"));
    if (fw::Screen::MonitorCount() > 1) {
        FSecondForm = std::make_unique<TSecondForm>();
        SecondForm = FSecondForm.get();
        SecondForm->DoCreate();
        const std::vector<RECT> monitors = fw::Screen::Monitors();
        if (monitors.size() > 1) {
            const RECT& m = monitors[1];
            SecondForm->FBounds = {m.left, m.top, m.right - m.left, m.bottom - m.top};
        }
        SecondForm->Show();
    }
    Timer1.SetEnabled(true);
}

void TMainForm::Timer1Timer()
{
    Timer1.SetEnabled(false);
    const bool hasSecond = SecondForm != nullptr;
    const RECT r = fw::Screen::WorkArea();
    if (ActiveChecked()) {
        SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (hasSecond)
            SecondForm->ApplyBounds();
        SetOverlayActive(true);
    } else {
        SetAlphaBlendValue(0);
        if (hasSecond)
            SecondForm->SetAlphaBlendValue(0);
        SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (hasSecond)
            SecondForm->ApplyBounds();
    }
}

void TMainForm::SetOverlayAlpha(bool withSecond, int alpha)
{
    SetAlphaBlendValue(alpha);
    if (withSecond)
        SecondForm->SetAlphaBlendValue(alpha);
}

void TMainForm::SetOverlayActive(bool AActive)
{
    if (FFading)
        return;
    const bool withSecond = SecondForm != nullptr;
    FFading = true;
    SetColor(ReadIntSetting("TransColor"));
    const int value = ReadIntSetting("TransValue");
    if (AActive) {
        const std::vector<int> alphas = fade::FadeInValues(value);
        SetOverlayAlpha(withSecond, alphas.front());
        SetVisible(true);
        Repaint();
        if (withSecond) {
            SecondForm->SetVisible(true);
            SecondForm->Repaint();
        }
        ActivateWindow(FTargetWnd);
        for (int i = 1; i <= fade::kSteps; ++i) {
            Sleep(fade::kStepMs);
            SetOverlayAlpha(withSecond, alphas[i]);
        }
        SetOverlayAlpha(withSecond, alphas.back());
    } else {
        const std::vector<int> alphas = fade::FadeOutValues(value);
        for (int i = 0; i < fade::kSteps; ++i) {
            Sleep(fade::kStepMs);
            SetOverlayAlpha(withSecond, alphas[i]);
        }
        Hide();
        if (withSecond)
            SecondForm->Hide();
        SetOverlayAlpha(withSecond, alphas.back());
    }
    SetActiveChecked(AActive);
    FFading = false;
}

void TMainForm::FormClose()
{
    if (FSecondForm) {
        SecondForm->Close();
        SecondForm = nullptr;
        FSecondForm.reset();
    }
    DestroyWindowList();
}

void TMainForm::FormClick()
{
    const HWND w = WindowToPick(fw::Screen::CursorPos(), *this);
    if (!w)
        return;
    FTargetWnd = w;
    ActivateWindow(w);
}

HWND TMainForm::ApplicationWindow() { return fw::Application::Instance().Handle(); }
HWND TMainForm::SecondFormWindow() { return SecondForm ? SecondForm->Hwnd() : nullptr; }
HWND TMainForm::OptionFormWindow() { return nullptr; }
HWND TMainForm::AboutFormWindow() { return nullptr; }
void TMainForm::ProcessMessages() { fw::Application::Instance().ProcessMessages(); }
void TMainForm::FormDblClick()
{
    ShellListLauncherAdapter list(SysShellList1);
    Win32LauncherSystem system;
    LaunchDesktopItemAtCursor(FLaunching, Handle(), list, system);
}

fw::ShellListItem* TMainForm::FindDesktopItem(const std::string& text)
{
    ShellListLauncherAdapter list(SysShellList1);
    const std::optional<int> index = ::FindDesktopItem(list, text);
    return index ? &SysShellList1.Items(*index) : nullptr;
}

void CreateMainForm()
{
    auto form = std::make_unique<TMainForm>();
    MainForm = form.get();
    fw::Application::Instance().SetMainForm(std::move(form));
    MainForm->DoCreate();
}
