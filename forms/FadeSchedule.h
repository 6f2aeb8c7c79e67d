#pragma once
// The alpha values of a fade: 14 steps of 70 ms, Step = V div 15. A fade in
// starts at 0 and ends at V; a fade out starts from 14 x Step (not from the
// current alpha) and ends hidden at 0.
#include <vector>

namespace fade {

constexpr int kSteps = 14;
constexpr unsigned kStepMs = 70;

constexpr int StepOf(int value) { return value / 15; }

// Alpha of step i (1..14) for the opacity value.
constexpr int StepAlpha(int i, int value) { return i * StepOf(value); }

// Every alpha a fade in sets, in order: 0, the 14 steps, then the value.
std::vector<int> FadeInValues(int value);
// Every alpha a fade out sets, in order: the 14 steps downward, then 0 after hiding.
std::vector<int> FadeOutValues(int value);

} // namespace fade
