#pragma once
// A hover label that opens its URL through the shell when clicked.
#include <string>

#include "controls/SSpeedLabel.h"
#include "controls/ShellPort.h"

class TSURLLabel : public TSSpeedLabel {
public:
    TSURLLabel(fw::DialogForm& form, const fw::ControlArgs& args) : TSSpeedLabel(form, args) {}

    // A non-empty address gives the hand cursor, an empty one the arrow.
    void SetURL(const std::string& url);
    const std::string& URL() const { return FURL; }
    void SetShell(ShellPort& shell) { FShell = &shell; }

protected:
    void Click() override;

private:
    std::string FURL;
    ShellPort* FShell = &SystemShellPort();
};
