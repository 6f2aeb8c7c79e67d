// Where the overlays lie on each set of monitors, which messages tell of a change of the
// screen, and how a set of overlays is brought to a new layout (a recording fake set).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/OverlayBounds.h"

namespace {

using overlay::Layout;
using overlay::Monitor;
using overlay::Rect;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const Rect kPrimary{0, 0, 1280, 800};
const Rect kWork{0, 0, 1280, 760};
const Rect kRight{1280, 0, 2304, 768};
const Rect kFar{2304, 0, 3104, 600};
const Rect kLeft{-1024, 0, 0, 768};

struct LayoutCase {
    const char* name;
    std::vector<Monitor> monitors;
    std::vector<Rect> others;
};

class OverlayLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(OverlayLayout, TheMainOverlayTakesTheWorkAreaAndEachOtherMonitorIsCoveredWhole)
{
    const LayoutCase& c = GetParam();
    const Layout layout = overlay::LayoutFor(c.monitors, kWork);
    EXPECT_EQ(layout.main, kWork);
    EXPECT_THAT(layout.others, ElementsAreArray(c.others));
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, OverlayLayout,
    testing::Values(
        LayoutCase{"none_reported", {}, {}}, LayoutCase{"one", {{kPrimary, true}}, {}},
        LayoutCase{"two", {{kPrimary, true}, {kRight, false}}, {kRight}},
        // Two monitors: the second overlay lies over index 1 even when that is the primary.
        LayoutCase{"two_primary_second", {{kLeft, false}, {kPrimary, true}}, {kPrimary}},
        LayoutCase{"three", {{kPrimary, true}, {kRight, false}, {kFar, false}}, {kRight, kFar}},
        // Three or more: every monitor that neither the main nor the second overlay covers
        // gets one, in the order of the list.
        LayoutCase{
            "three_primary_second", {{kLeft, false}, {kPrimary, true}, {kRight, false}}, {kPrimary, kLeft, kRight}},
        LayoutCase{"three_primary_last", {{kLeft, false}, {kRight, false}, {kPrimary, true}}, {kRight, kLeft}},
        LayoutCase{"four", {{kPrimary, true}, {kRight, false}, {kFar, false}, {kLeft, false}}, {kRight, kFar, kLeft}}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

struct MessageCase {
    unsigned msg;
    std::uintptr_t wParam;
    bool change;
};

TEST(ScreenChange, TheDisplayChangeAndAWorkAreaSettingChangeCountAndNothingElse)
{
    const MessageCase cases[] = {
        {0x007E, 32, true},      // WM_DISPLAYCHANGE, 32 bits per pixel
        {0x007E, 0, true},       // WM_DISPLAYCHANGE as a monitor comes or goes
        {0x001A, 0x002F, true},  // WM_SETTINGCHANGE, SPI_SETWORKAREA
        {0x001A, 0x0014, false}, // WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER
        {0x001A, 0, false},      // WM_SETTINGCHANGE for a policy or environment change
        {0x0005, 0x002F, false}, // WM_SIZE
        {0x0219, 0x0007, false}, // WM_DEVICECHANGE, DBT_DEVNODES_CHANGED
    };
    for (const MessageCase& c : cases)
        EXPECT_EQ(overlay::IsScreenChange(c.msg, c.wParam), c.change) << std::hex << c.msg << " " << c.wParam;
}

// Records what arranging does, as the overlays' adapter would be told.
class RecordingSet : public overlay::ArrangeHost {
public:
    std::vector<Rect> others;
    std::vector<std::string> calls;
    Rect main;

    std::size_t OtherCount() const override { return others.size(); }
    void AddOther(const Rect& bounds) override
    {
        others.push_back(bounds);
        calls.push_back("add " + std::to_string(others.size() - 1));
    }
    void RemoveLastOther() override
    {
        others.pop_back();
        calls.push_back("remove " + std::to_string(others.size()));
    }
    void SetOtherBounds(std::size_t index, const Rect& bounds) override
    {
        others.at(index) = bounds;
        calls.push_back("bounds " + std::to_string(index));
    }
    void SizeAll(const Rect& bounds) override
    {
        main = bounds;
        calls.push_back("size");
    }
};

TEST(ArrangeOverlays, ASmallerScreenSizesTheSizedOverlaysAfresh)
{
    RecordingSet set;
    set.others = {kRight};
    const Rect smaller{0, 0, 1024, 640}, smallerRight{1024, 0, 2048, 640};
    overlay::Arrange(overlay::LayoutFor({{smaller, true}, {smallerRight, false}}, smaller), true, set);
    EXPECT_THAT(set.calls, ElementsAre("bounds 0", "size"));
    EXPECT_EQ(set.main, smaller);
    EXPECT_THAT(set.others, ElementsAre(smallerRight));
}

TEST(ArrangeOverlays, AMovedTaskBarMovesTheMainOverlayOnly)
{
    RecordingSet set;
    const Rect taskBarAtTop{0, 40, 1280, 800};
    overlay::Arrange(overlay::LayoutFor({{kPrimary, true}}, taskBarAtTop), true, set);
    EXPECT_THAT(set.calls, ElementsAre("size"));
    EXPECT_EQ(set.main, taskBarAtTop);
}

TEST(ArrangeOverlays, MonitorsThatComeGetOverlaysAndThoseThatGoLoseThemFromTheLast)
{
    RecordingSet set;
    overlay::Arrange(overlay::LayoutFor({{kPrimary, true}, {kRight, false}, {kFar, false}}, kWork), true, set);
    EXPECT_THAT(set.calls, ElementsAre("add 0", "add 1", "size"));
    EXPECT_THAT(set.others, ElementsAre(kRight, kFar));

    set.calls.clear();
    overlay::Arrange(overlay::LayoutFor({{kPrimary, true}, {kFar, false}}, kWork), true, set);
    EXPECT_THAT(set.calls, ElementsAre("remove 1", "bounds 0", "size"));
    EXPECT_THAT(set.others, ElementsAre(kFar));

    set.calls.clear();
    overlay::Arrange(overlay::LayoutFor({{kPrimary, true}}, kWork), true, set);
    EXPECT_THAT(set.calls, ElementsAre("remove 0", "size"));
    EXPECT_THAT(set.others, IsEmpty());
}

TEST(ArrangeOverlays, BeforeTheStartUpTimerOnlyTheBoundsAreNotedForIt)
{
    RecordingSet set;
    set.others = {kRight};
    overlay::Arrange(overlay::LayoutFor({{kPrimary, true}, {kFar, false}}, kWork), false, set);
    EXPECT_THAT(set.calls, ElementsAre("bounds 0"));
    EXPECT_EQ(set.main, Rect{});
    EXPECT_THAT(set.others, ElementsAre(kFar));
}

} // namespace
