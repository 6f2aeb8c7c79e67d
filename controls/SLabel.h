#pragma once
// A label that tells when the mouse comes over it and when it leaves.
#include <functional>

#include "framework/Label.h"

class TSLabel : public fw::Label {
public:
    TSLabel(fw::DialogForm& form, const fw::ControlArgs& args) : fw::Label(form, args) {}

    std::function<void(fw::Control& Sender)> OnMouseEnter;
    std::function<void(fw::Control& Sender)> OnMouseLeave;

protected:
    virtual void MouseEnter();
    virtual void MouseLeave();
    void MouseEnterNotification() override;
    void MouseLeaveNotification() override;
};
