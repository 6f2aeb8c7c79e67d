#include "framework/ImageList.h"

#include "framework/Exceptions.h"
#include "framework/Handles.h"

namespace fw {

ImageList::ImageList(int width, int height)
    : width_(width), height_(height), list_(ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 9, 4))
{
    if (!list_)
        RaiseLastOsError();
}

ImageList::~ImageList() { ImageList_Destroy(list_); }

int ImageList::Count() const { return ImageList_GetImageCount(list_); }

void ImageList::AddStrip(HBITMAP strip, COLORREF mask)
{
    if (ImageList_AddMasked(list_, strip, mask) < 0)
        throw Exception("The images cannot be added to the image list");
}

void ImageList::AddStripFromResource(HINSTANCE instance, int resourceId, COLORREF mask)
{
    BitmapHandle strip(static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!strip)
        RaiseLastOsError();
    AddStrip(strip.Get(), mask);
}

int ImageList::AddDrawn(const std::function<void(HDC dc, int width, int height)>& paint, COLORREF mask)
{
    WindowDc screen(nullptr);
    BitmapHandle bitmap(CreateCompatibleBitmap(screen.Get(), width_, height_));
    MemoryDc dc(CreateCompatibleDC(screen.Get()));
    if (!bitmap || !dc)
        RaiseLastOsError();
    {
        SelectedObject selected(dc.Get(), bitmap.Get());
        BrushHandle background(CreateSolidBrush(mask));
        RECT all{0, 0, width_, height_};
        FillRect(dc.Get(), &all, background.Get());
        paint(dc.Get(), width_, height_);
    }
    const int index = ImageList_AddMasked(list_, bitmap.Get(), mask);
    if (index < 0)
        throw Exception("The image cannot be added to the image list");
    return index;
}

void ImageList::Draw(HDC dc, int x, int y, int index, bool enabled) const
{
    if (index < 0 || index >= Count())
        return;
    if (enabled)
        ImageList_Draw(list_, index, dc, x, y, ILD_TRANSPARENT);
    else
        ImageList_DrawEx(list_, index, dc, x, y, 0, 0, CLR_NONE, GetSysColor(COLOR_MENU), ILD_TRANSPARENT | ILD_BLEND50);
}

} // namespace fw
