#include "framework/ImageList.h"

#include "framework/Exceptions.h"
#include "framework/Handles.h"

namespace fw {

namespace {
void AddMasked(HIMAGELIST list, HBITMAP strip, COLORREF mask)
{
    if (ImageList_AddMasked(list, strip, mask) < 0)
        throw Exception("The images cannot be added to the image list");
}
} // namespace

ImageList::ImageList(int width, int height) : width_(width), height_(height) {}

ImageList::~ImageList()
{
    if (list_)
        ImageList_Destroy(list_);
}

HIMAGELIST ImageList::List() const
{
    if (!list_) {
        list_ = ImageList_Create(width_, height_, ILC_COLOR24 | ILC_MASK, 9, 4);
        if (!list_)
            RaiseLastOsError();
    }
    while (!pending_.empty()) {
        const ResourceStrip next = pending_.front();
        pending_.erase(pending_.begin());
        BitmapHandle strip(static_cast<HBITMAP>(
            LoadImageA(next.instance, MAKEINTRESOURCEA(next.resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        if (!strip)
            RaiseLastOsError();
        AddMasked(list_, strip.Get(), next.mask);
    }
    return list_;
}

int ImageList::Count() const { return ImageList_GetImageCount(List()); }

void ImageList::AddStrip(HBITMAP strip, COLORREF mask) { AddMasked(List(), strip, mask); }

void ImageList::AddStripFromResource(HINSTANCE instance, int resourceId, COLORREF mask)
{
    if (!FindResourceA(instance, MAKEINTRESOURCEA(resourceId), MAKEINTRESOURCEA(2))) // RT_BITMAP
        RaiseLastOsError();
    pending_.push_back({instance, resourceId, mask});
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
    const int index = ImageList_AddMasked(List(), bitmap.Get(), mask);
    if (index < 0)
        throw Exception("The image cannot be added to the image list");
    return index;
}

void ImageList::Draw(HDC dc, int x, int y, int index, bool enabled) const
{
    if (index < 0 || index >= Count())
        return;
    if (enabled)
        ImageList_Draw(List(), index, dc, x, y, ILD_TRANSPARENT);
    else
        ImageList_DrawEx(List(), index, dc, x, y, 0, 0, CLR_NONE, GetSysColor(COLOR_MENU),
                         ILD_TRANSPARENT | ILD_BLEND50);
}

} // namespace fw
