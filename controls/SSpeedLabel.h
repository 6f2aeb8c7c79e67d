#pragma once
// A label that shows hover and press in its font colour.
#include "controls/SLabel.h"

class TSSpeedLabel : public TSLabel {
public:
    TSSpeedLabel(fw::DialogForm& form, const fw::ControlArgs& args);

    // Also recolours the font at once.
    void SetNormalColor(fw::Color color);
    fw::Color NormalColor() const { return FNormalColor; }
    void SetMouseDownColor(fw::Color color) { FMouseDownColor = color; }
    fw::Color MouseDownColor() const { return FMouseDownColor; }
    void SetMouseEnterColor(fw::Color color) { FMouseEnterColor = color; }
    fw::Color MouseEnterColor() const { return FMouseEnterColor; }

protected:
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(const fw::MouseEventArgs& e) override;
    void MouseUp(const fw::MouseEventArgs& e) override;

private:
    fw::Color FNormalColor;
    fw::Color FMouseDownColor = 0x0000FF;
    fw::Color FMouseEnterColor = 0xFF0000;
    bool FPressed = false;
    bool FMouseInside = false;
};
