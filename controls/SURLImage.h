#pragma once
// A hover picture that opens its URL through the shell when clicked.
#include <string>

#include "controls/SSpeedImage.h"
#include "controls/ShellPort.h"

class TSURLImage : public TSSpeedImage {
public:
    TSURLImage(fw::DialogForm& form, const fw::ControlArgs& args) : TSSpeedImage(form, args) {}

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
