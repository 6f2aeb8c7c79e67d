#pragma once
// What the tray icon makes of the mouse messages the shell sends for it: a
// left press and release on the icon is one click, a double-click counts as
// the click already raised for its first half and nothing more, and releasing
// the right button opens the menu without a click.
namespace fw {

enum class TrayMouseMessage {
    LeftDown,
    LeftUp,
    LeftDoubleClick,
    RightDown,
    RightUp,
    RightDoubleClick,
    MiddleDown,
    MiddleUp,
    MiddleDoubleClick,
    Move,
    Other
};

enum class TrayReaction { None, Click, DoubleClick, OpenMenu };

class TrayMouseRouter {
public:
    TrayReaction Handle(TrayMouseMessage message);

private:
    bool leftPressed_ = false;
};

} // namespace fw
