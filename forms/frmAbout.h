#pragma once
// The about box: name, version, a picture, the maker's introduction and
// copyright, a link to the web site and a donation button. It has no logic of
// its own; the two link controls open their addresses through the shell.
#include <memory>

#include "controls/SURLImage.h"
#include "controls/SURLLabel.h"
#include "controls/ShellPort.h"
#include "framework/BitBtn.h"
#include "framework/DialogForm.h"
#include "framework/Image.h"
#include "framework/Label.h"
#include "framework/Memo.h"
#include "framework/Panel.h"

class TAboutForm : public fw::DialogForm {
public:
    // Opens the links with the given shell, by default the system's.
    explicit TAboutForm(fw::Form* AOwner, ShellPort& AShell = SystemShellPort());
    ~TAboutForm() override;

    // In tab order; the panel's own controls follow it.
    std::unique_ptr<TSURLImage> SURLImage1;
    std::unique_ptr<fw::BitBtn> btnOK;
    std::unique_ptr<fw::Panel> Panel2;
    std::unique_ptr<fw::Image> Image1;
    std::unique_ptr<fw::Label> Label1;
    std::unique_ptr<fw::Label> Label2;
    std::unique_ptr<fw::Label> Label3;
    std::unique_ptr<TSURLLabel> SURLLabel2;
    std::unique_ptr<fw::Memo> Memo1;

    fw::Form* Owner() const { return FOwner; }

private:
    void CreateControls(ShellPort& shell);
    void CreatePanelControls(ShellPort& shell);

    fw::Form* FOwner;
};

// The open about box, or null while none exists.
extern TAboutForm* AboutForm;
