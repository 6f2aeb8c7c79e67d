#pragma once
// A picture shown at its natural size from the control's top-left corner,
// with the mouse events of a graphic control. With auto-size on, the control
// takes the size of each picture it is given.
#include "framework/GraphicControl.h"
#include "framework/Picture.h"

namespace fw {

class Image : public GraphicControl {
public:
    Image(DialogForm& form, const ControlArgs& args);

    void SetPicture(const Picture& picture);
    const Picture& GetPicture() const { return picture_; }
    void SetAutoSize(bool autoSize);
    bool AutoSize() const { return autoSize_; }

protected:
    void Paint(HDC dc) override;

private:
    void AdjustSize();

    Picture picture_;
    bool autoSize_ = false;
};

} // namespace fw
