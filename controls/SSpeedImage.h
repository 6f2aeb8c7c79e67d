#pragma once
// A picture that shows hover and press with pictures of their own. The
// picture it was given at design is its normal picture. Pictures change only
// while the control is enabled, and never on entry or exit while the button
// is held.
#include "controls/SImage.h"
#include "framework/Picture.h"

class TSSpeedImage : public TSImage {
public:
    TSSpeedImage(fw::DialogForm& form, const fw::ControlArgs& args) : TSImage(form, args) {}

    // Copies the picture; a null one is ignored.
    void SetMouseDownPicture(const fw::Picture* picture);
    const fw::Picture& MouseDownPicture() const { return FMouseDownPicture; }
    void SetMouseEnterPicture(const fw::Picture* picture);
    const fw::Picture& MouseEnterPicture() const { return FMouseEnterPicture; }

    void Loaded() override;

protected:
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(const fw::MouseEventArgs& e) override;
    void MouseUp(const fw::MouseEventArgs& e) override;

private:
    fw::Picture FMouseDownPicture;
    fw::Picture FMouseEnterPicture;
    fw::Picture FNormalPicture;
    bool FPressed = false;
};
