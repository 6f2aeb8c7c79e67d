// The point of a mouse message comes out of its lParam as two signed 16-bit coordinates, so
// that a point left of or above a window under capture stays negative.
#include <windows.h>

#include <gtest/gtest.h>

#include "framework/MousePoint.h"

namespace {

struct Case {
    LPARAM LParam;
    LONG X;
    LONG Y;
};

class MousePointOf : public ::testing::TestWithParam<Case> {};

TEST_P(MousePointOf, UnpacksBothSignedWords)
{
    const Case& c = GetParam();
    const POINT p = fw::MousePoint(c.LParam);
    EXPECT_EQ(p.x, c.X);
    EXPECT_EQ(p.y, c.Y);
}

INSTANTIATE_TEST_SUITE_P(Points, MousePointOf,
                         ::testing::Values(Case{MAKELPARAM(5, 7), 5, 7}, Case{MAKELPARAM(0, 0), 0, 0},
                                           Case{MAKELPARAM(-1, -2), -1, -2},
                                           Case{MAKELPARAM(32767, -32768), 32767, -32768},
                                           Case{MAKELPARAM(-300, 1200), -300, 1200}));

} // namespace
