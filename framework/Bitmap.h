#pragma once
// A bitmap picture: owns its GDI bitmap, knows its size, and when transparent
// leaves out the pixels of its transparent colour, the colour of its
// bottom-left pixel, as it is drawn.
#include <windows.h>

#include "framework/Handles.h"

namespace fw {

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    bool Empty() const { return !handle_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    HBITMAP Handle() const { return handle_.Get(); }

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }

    // Takes ownership of a bitmap (null empties the picture).
    void SetHandle(BitmapHandle bitmap);
    void LoadFromResource(HINSTANCE instance, int resourceId);
    // Copies the other picture's image; this picture's transparency stays.
    void Assign(const Bitmap& other);

    // The colour of the bottom-left pixel.
    COLORREF TransparentColor() const;
    void Draw(HDC dc, int x, int y) const;

private:
    BitmapHandle handle_;
    int width_ = 0;
    int height_ = 0;
    bool transparent_ = false;
};

} // namespace fw
