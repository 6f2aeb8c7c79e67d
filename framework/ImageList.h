#pragma once
// A list of equally sized images (16 x 16 unless told otherwise), drawn at a
// point with their mask colour left out. Filled from a bitmap strip in the
// resources or from pictures drawn in code.
#include <windows.h>
#include <commctrl.h>

#include <functional>

namespace fw {

class ImageList {
public:
    explicit ImageList(int width = 16, int height = 16);
    ~ImageList();
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const;
    HIMAGELIST Handle() const { return list_; }

    // Adds every image of a horizontal strip; pixels of the mask colour are transparent.
    void AddStrip(HBITMAP strip, COLORREF mask);
    // Adds the images of a bitmap resource of the module (a strip of images).
    void AddStripFromResource(HINSTANCE instance, int resourceId, COLORREF mask);
    // Adds one image painted by `paint` on a cleared image-sized canvas in the
    // mask colour; returns its index.
    int AddDrawn(const std::function<void(HDC dc, int width, int height)>& paint, COLORREF mask = RGB(255, 0, 255));

    // Draws image `index` with its top-left at (x, y); a disabled image is drawn faded.
    void Draw(HDC dc, int x, int y, int index, bool enabled = true) const;

private:
    int width_;
    int height_;
    HIMAGELIST list_;
};

} // namespace fw
