#pragma once
// A list of equally sized images (16 x 16 unless told otherwise), drawn at a
// point with their mask colour left out. Filled from a bitmap strip in the
// resources or from pictures drawn in code.
// The common-controls list behind it is made at its first use: loading comctl32
// costs a process about 1.6 MB under Wine, and a list that only a menu draws
// need not cost it before the menu first opens. Strips from the resources wait
// until then too.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <vector>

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
    HIMAGELIST Handle() const { return List(); }

    // Adds every image of a horizontal strip; pixels of the mask colour are transparent.
    void AddStrip(HBITMAP strip, COLORREF mask);
    // Adds the images of a bitmap resource of the module (a strip of images), read at
    // the list's first use; a missing resource raises now.
    void AddStripFromResource(HINSTANCE instance, int resourceId, COLORREF mask);
    // Adds one image painted by `paint` on a cleared image-sized canvas in the
    // mask colour; returns its index.
    int AddDrawn(const std::function<void(HDC dc, int width, int height)>& paint, COLORREF mask = RGB(255, 0, 255));

    // Draws image `index` with its top-left at (x, y); a disabled image is drawn faded.
    void Draw(HDC dc, int x, int y, int index, bool enabled = true) const;

private:
    struct ResourceStrip {
        HINSTANCE instance;
        int resourceId;
        COLORREF mask;
    };
    // The list, made now if it is not yet, with the strips that wait for it added.
    HIMAGELIST List() const;

    int width_;
    int height_;
    mutable HIMAGELIST list_ = nullptr;
    mutable std::vector<ResourceStrip> pending_;
};

} // namespace fw
