#pragma once
// A picture a control shows: one bitmap or nothing. Copies are cheap and
// independent in effect: the bitmap is never changed in place, so copies
// share it, and assigning another picture to one copy leaves the others alone.
#include <windows.h>

#include <memory>

#include "framework/Handles.h"

namespace fw {

class Picture {
public:
    Picture() = default;

    // Takes ownership of the bitmap.
    static Picture FromBitmap(BitmapHandle bitmap);
    // A bitmap resource of the module, kept in its own colour depth.
    static Picture FromResource(HINSTANCE instance, int id);

    bool HasGraphic() const { return bitmap_ != nullptr; }
    HBITMAP Bitmap() const { return bitmap_ ? bitmap_->Get() : nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Clear() { *this = Picture(); }

    // Draws the picture at its natural size with its top-left corner at x, y.
    void Draw(HDC dc, int x, int y) const;

private:
    std::shared_ptr<const BitmapHandle> bitmap_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace fw
