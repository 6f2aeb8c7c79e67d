#include "forms/OverlayFade.h"

#include <vector>

#include "forms/FadeSchedule.h"

namespace fade {

namespace {
// Both overlays, the second only while it exists: asked again at every call.
template <typename Action>
void OnBoth(FadeHost& port, bool hadSecond, Action action)
{
    action(Overlay::Main);
    if (hadSecond && port.SecondExists())
        action(Overlay::Second);
}
} // namespace

void SetBoth(FadeHost& port, bool hadSecond, int alpha)
{
    OnBoth(port, hadSecond, [&](Overlay o) { port.SetAlpha(o, alpha); });
}

void FadeIn(FadeHost& port, int value, bool hadSecond)
{
    const std::vector<int> alphas = FadeInValues(value);
    SetBoth(port, hadSecond, alphas.front());
    OnBoth(port, hadSecond, [&](Overlay o) { port.SetInert(o, false); });
    // The main form's show loads the settings, which may show an error box.
    port.Show(Overlay::Main);
    if (hadSecond && port.SecondExists())
        port.Show(Overlay::Second);
    port.ActivateTarget();
    for (int i = 1; i <= kSteps; ++i) {
        port.WaitStep(kStepMs);
        SetBoth(port, hadSecond, alphas[static_cast<std::size_t>(i)]);
    }
    SetBoth(port, hadSecond, alphas.back());
}

void FadeOut(FadeHost& port, int value, bool hadSecond)
{
    const std::vector<int> alphas = FadeOutValues(value);
    for (int i = 0; i < kSteps; ++i) {
        port.WaitStep(kStepMs);
        SetBoth(port, hadSecond, alphas[static_cast<std::size_t>(i)]);
    }
    OnBoth(port, hadSecond, [&](Overlay o) { port.Hide(o); });
    SetBoth(port, hadSecond, alphas.back());
    OnBoth(port, hadSecond, [&](Overlay o) { port.SetInert(o, true); });
}

void MakeIdle(FadeHost& port, bool hadSecond)
{
    SetBoth(port, hadSecond, 0);
    OnBoth(port, hadSecond, [&](Overlay o) { port.SetInert(o, true); });
}

} // namespace fade
