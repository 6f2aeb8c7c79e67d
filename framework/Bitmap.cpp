#include "framework/Bitmap.h"

#include "framework/Exceptions.h"

namespace fw {

void Bitmap::SetHandle(BitmapHandle bitmap)
{
    handle_ = std::move(bitmap);
    width_ = height_ = 0;
    BITMAP info{};
    if (handle_ && GetObjectA(handle_.Get(), sizeof(info), &info)) {
        width_ = info.bmWidth;
        height_ = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    }
}

void Bitmap::LoadFromResource(HINSTANCE instance, int resourceId)
{
    BitmapHandle bitmap(static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!bitmap)
        RaiseLastOsError();
    SetHandle(std::move(bitmap));
}

void Bitmap::Assign(const Bitmap& other)
{
    if (&other == this)
        return;
    if (other.Empty()) {
        SetHandle(BitmapHandle());
        return;
    }
    BitmapHandle copy(static_cast<HBITMAP>(CopyImage(other.Handle(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!copy)
        RaiseLastOsError();
    SetHandle(std::move(copy));
}

COLORREF Bitmap::TransparentColor() const
{
    if (Empty())
        return 0;
    MemoryDc dc(CreateCompatibleDC(nullptr));
    SelectedObject selected(dc.Get(), handle_.Get());
    return GetPixel(dc.Get(), 0, height_ - 1);
}

void Bitmap::Draw(HDC dc, int x, int y) const
{
    if (Empty())
        return;
    MemoryDc source(CreateCompatibleDC(dc));
    SelectedObject selected(source.Get(), handle_.Get());
    if (transparent_) {
        const COLORREF key = GetPixel(source.Get(), 0, height_ - 1);
        TransparentBlt(dc, x, y, width_, height_, source.Get(), 0, 0, width_, height_, key);
    } else {
        BitBlt(dc, x, y, width_, height_, source.Get(), 0, 0, SRCCOPY);
    }
}

} // namespace fw
