#include "forms/OverlayBounds.h"

namespace overlay {

namespace {
// The message numbers, so that this stays free of <windows.h>.
constexpr unsigned kWmSettingChange = 0x001A;
constexpr unsigned kWmDisplayChange = 0x007E;
constexpr std::uintptr_t kSpiSetWorkArea = 0x002F;
} // namespace

Layout LayoutFor(const std::vector<Monitor>& monitors, const Rect& workArea)
{
    Layout layout{workArea, {}};
    if (monitors.size() < 2)
        return layout;
    layout.others.push_back(monitors[1].rect);
    if (monitors.size() == 2)
        return layout;
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (i != 1 && !monitors[i].primary)
            layout.others.push_back(monitors[i].rect);
    return layout;
}

bool IsScreenChange(unsigned msg, std::uintptr_t wParam)
{
    return msg == kWmDisplayChange || (msg == kWmSettingChange && wParam == kSpiSetWorkArea);
}

void Arrange(const Layout& layout, bool sized, ArrangeHost& set)
{
    while (set.OtherCount() > layout.others.size())
        set.RemoveLastOther();
    for (std::size_t i = 0; i < layout.others.size(); ++i) {
        if (i < set.OtherCount())
            set.SetOtherBounds(i, layout.others[i]);
        else
            set.AddOther(layout.others[i]);
    }
    if (sized)
        set.SizeAll(layout.main);
}

} // namespace overlay
