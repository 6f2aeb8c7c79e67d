#include "framework/Image.h"

namespace fw {

Image::Image(DialogForm& form, const ControlArgs& args) : GraphicControl(form, args) {}

void Image::SetPicture(const Picture& picture)
{
    picture_ = picture;
    AdjustSize();
    Invalidate();
}

void Image::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    AdjustSize();
}

void Image::AdjustSize()
{
    if (autoSize_ && picture_.HasGraphic())
        SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
}

void Image::Paint(HDC dc)
{
    PaintBackground(dc);
    picture_.Draw(dc, 0, 0);
}

} // namespace fw
