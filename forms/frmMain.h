#pragma once
// The main overlay: covers the work area of the primary monitor and carries
// the program's non-visual parts.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/Form.h"
#include "framework/ShellList.h"
#include "framework/Timer.h"
#include "forms/WindowPicker.h"

class TSecondForm;

class TMainForm : public fw::Form, private PickerHost {
public:
    TMainForm();
    ~TMainForm() override;

    // Settings as the store holds them in memory.
    bool ReadBoolSetting(const std::string& name) const;
    std::int32_t ReadIntSetting(const std::string& name) const;

    void SetOverlayActive(bool AActive);

    HWND TargetWnd() const { return FTargetWnd; }

    void FormCreate();
    void FormActivate();
    void Timer1Timer();
    void FormClose();
    void FormClick();
    void FormDblClick();
    fw::ShellListItem* FindDesktopItem(const std::string& text);

private:
    // What the window picker must know of the program's own windows.
    HWND ApplicationWindow() override;
    HWND MainFormWindow() override { return Hwnd(); }
    HWND SecondFormWindow() override;
    HWND OptionFormWindow() override;
    HWND AboutFormWindow() override;
    void ProcessMessages() override;

    bool ActiveChecked() const { return FActiveChecked; }
    void SetActiveChecked(bool checked) { FActiveChecked = checked; }
    void SetOverlayAlpha(bool withSecond, int alpha);

    fw::Timer Timer1;
    fw::ShellList SysShellList1;
    std::unique_ptr<TSecondForm> FSecondForm;
    bool FActiveChecked = true;

    std::uint16_t FTaskbarMsg = 0;
    bool FLaunching = false;
    bool FFading = false;
    HWND FTargetWnd = nullptr;
};

extern TMainForm* MainForm;

// Creates the main form as the application's main form and runs its creation handler.
void CreateMainForm();
