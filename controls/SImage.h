#pragma once
// A picture that tells when the mouse comes over it and when it leaves.
#include <functional>

#include "framework/Image.h"

class TSImage : public fw::Image {
public:
    TSImage(fw::DialogForm& form, const fw::ControlArgs& args) : fw::Image(form, args) {}

    std::function<void(fw::Control& Sender)> OnMouseEnter;
    std::function<void(fw::Control& Sender)> OnMouseLeave;

protected:
    virtual void MouseEnter();
    virtual void MouseLeave();
    void MouseEnterNotification() override;
    void MouseLeaveNotification() override;

    bool FMouseInside = false;
};
