#include "framework/Picture.h"

#include "framework/Exceptions.h"

namespace fw {

Picture Picture::FromBitmap(BitmapHandle bitmap)
{
    Picture picture;
    if (!bitmap)
        return picture;
    BITMAP info{};
    if (!GetObjectA(bitmap.Get(), sizeof(info), &info))
        RaiseLastOsError();
    picture.width_ = info.bmWidth;
    picture.height_ = info.bmHeight;
    picture.bitmap_ = std::make_shared<const BitmapHandle>(std::move(bitmap));
    return picture;
}

Picture Picture::FromResource(HINSTANCE instance, int id)
{
    // A DIB section keeps the resource's palette colours exactly, whatever the display's depth.
    BitmapHandle bitmap(
        static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!bitmap)
        RaiseLastOsError();
    return FromBitmap(std::move(bitmap));
}

void Picture::Draw(HDC dc, int x, int y) const
{
    if (!bitmap_)
        return;
    MemoryDc source(CreateCompatibleDC(dc));
    SelectedObject selected(source.Get(), bitmap_->Get());
    BitBlt(dc, x, y, width_, height_, source.Get(), 0, 0, SRCCOPY);
}

} // namespace fw
