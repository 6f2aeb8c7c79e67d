#include "forms/FadeSchedule.h"

namespace fade {

std::vector<int> FadeInValues(int value)
{
    std::vector<int> values{0};
    for (int i = 1; i <= kSteps; ++i)
        values.push_back(StepAlpha(i, value));
    values.push_back(value);
    return values;
}

std::vector<int> FadeOutValues(int value)
{
    std::vector<int> values;
    for (int i = kSteps; i >= 1; --i)
        values.push_back(StepAlpha(i, value));
    values.push_back(0);
    return values;
}

} // namespace fade
