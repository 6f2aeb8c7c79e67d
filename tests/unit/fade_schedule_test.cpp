#include <gtest/gtest.h>

#include "forms/FadeSchedule.h"

namespace {

struct FadeCase {
    int value;
    std::vector<int> in;
    std::vector<int> out;
};

class FadeScheduleTest : public testing::TestWithParam<FadeCase> {};

TEST_P(FadeScheduleTest, SetsTheScheduledAlphaValues)
{
    const FadeCase& c = GetParam();
    EXPECT_EQ(fade::FadeInValues(c.value), c.in);
    EXPECT_EQ(fade::FadeOutValues(c.value), c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FadeScheduleTest,
    testing::Values(
        FadeCase{150,
                 {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150},
                 {140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0}},
        FadeCase{255,
                 {0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255},
                 {238, 221, 204, 187, 170, 153, 136, 119, 102, 85, 68, 51, 34, 17, 0}},
        // Below 15 the step is 0: every step sets 0, a fade in still ends at the value.
        FadeCase{14, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        FadeCase{0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));

TEST(FadeSchedule, TakesFourteenStepsOfSeventyMilliseconds)
{
    EXPECT_EQ(fade::kSteps * fade::kStepMs, 980u);
    EXPECT_EQ(fade::StepOf(-30), -2) << "division truncates toward zero";
}

} // namespace
