// The image list: made at its first use, with the resource strips given before then added in
// their order ahead of what is added later. The program's menu images are linked in.
#include <windows.h>

#include <gtest/gtest.h>

#include "resources/resource.h"
#include "framework/Exceptions.h"
#include "framework/ImageList.h"

namespace {

constexpr COLORREF kMask = RGB(255, 0, 255);
constexpr int kMenuImageCount = 9;

HINSTANCE Self() { return GetModuleHandleA(nullptr); }

// First in this file: no test before it may have used an image list in this process.
TEST(ImageList, LoadsTheCommonControlsOnlyWhenFirstUsed)
{
    ASSERT_EQ(GetModuleHandleA("comctl32.dll"), nullptr) << "loaded before any image list was made";
    fw::ImageList images;
    images.AddStripFromResource(Self(), IDB_MENUIMAGES, kMask);
    EXPECT_EQ(GetModuleHandleA("comctl32.dll"), nullptr) << "an unused image list loaded comctl32";
    EXPECT_EQ(images.Width(), 16);
    EXPECT_EQ(images.Height(), 16);

    EXPECT_EQ(images.Count(), kMenuImageCount);
    EXPECT_NE(GetModuleHandleA("comctl32.dll"), nullptr);
    EXPECT_NE(images.Handle(), nullptr);
}

TEST(ImageList, AMissingResourceRaisesWhenItIsAdded)
{
    fw::ImageList images;
    EXPECT_THROW(images.AddStripFromResource(Self(), 32000, kMask), fw::Exception);
    EXPECT_EQ(images.Count(), 0);
}

TEST(ImageList, WaitingStripsComeBeforeWhatIsAddedLater)
{
    fw::ImageList images;
    images.AddStripFromResource(Self(), IDB_MENUIMAGES, kMask);
    images.AddStripFromResource(Self(), IDB_MENUIMAGES, kMask);
    const int drawn = images.AddDrawn([](HDC dc, int width, int height) {
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    });
    EXPECT_EQ(drawn, 2 * kMenuImageCount);
    EXPECT_EQ(images.Count(), 2 * kMenuImageCount + 1);
}

TEST(ImageList, DrawsAStripImageAtThePoint)
{
    fw::ImageList images;
    images.AddStripFromResource(Self(), IDB_MENUIMAGES, kMask);
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP canvas = CreateCompatibleBitmap(screen, 40, 40);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc, canvas);
    const RECT all{0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    images.Draw(dc, 10, 10, 0);
    int changed = 0;
    for (int y = 10; y < 26; ++y)
        for (int x = 10; x < 26; ++x)
            changed += GetPixel(dc, x, y) != RGB(255, 255, 255);
    int outside = 0;
    for (int x = 0; x < 40; ++x)
        outside += GetPixel(dc, x, 5) != RGB(255, 255, 255);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    EXPECT_GT(changed, 0) << "the first menu image left the canvas white";
    EXPECT_EQ(outside, 0);
}

} // namespace
