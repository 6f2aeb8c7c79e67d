#include <gtest/gtest.h>

#include <vector>

#include "framework/TrayMouse.h"

using fw::TrayMouseMessage;
using fw::TrayReaction;
using M = TrayMouseMessage;
using R = TrayReaction;

namespace {
std::vector<R> Route(const std::vector<M>& messages)
{
    fw::TrayMouseRouter router;
    std::vector<R> reactions;
    for (M m : messages) {
        const R r = router.Handle(m);
        if (r != R::None)
            reactions.push_back(r);
    }
    return reactions;
}
} // namespace

TEST(TrayMouse, MessageSequencesAndWhatTheyRaise)
{
    const struct {
        const char* what;
        std::vector<M> in;
        std::vector<R> out;
    } cases[] = {
        {"left press and release", {M::LeftDown, M::LeftUp}, {R::Click}},
        {"moves in between", {M::Move, M::LeftDown, M::Move, M::LeftUp, M::Move}, {R::Click}},
        {"release without a press on the icon", {M::LeftUp}, {}},
        {"press only", {M::LeftDown}, {}},
        {"double-click: one click, then the double-click",
         {M::LeftDown, M::LeftUp, M::LeftDoubleClick, M::LeftUp},
         {R::Click, R::DoubleClick}},
        {"two separate clicks", {M::LeftDown, M::LeftUp, M::LeftDown, M::LeftUp}, {R::Click, R::Click}},
        {"right press and release opens the menu", {M::RightDown, M::RightUp}, {R::OpenMenu}},
        {"right double-click opens the menu once per release",
         {M::RightDown, M::RightUp, M::RightDoubleClick, M::RightUp},
         {R::OpenMenu, R::OpenMenu}},
        {"left pressed, released after a right click",
         {M::LeftDown, M::RightDown, M::RightUp, M::LeftUp},
         {R::OpenMenu}},
        {"middle button does nothing", {M::MiddleDown, M::MiddleUp, M::MiddleDoubleClick}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Route(c.in), c.out) << c.what;
}
