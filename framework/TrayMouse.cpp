#include "framework/TrayMouse.h"

namespace fw {

TrayReaction TrayMouseRouter::Handle(TrayMouseMessage message)
{
    switch (message) {
    case TrayMouseMessage::LeftDown:
        leftPressed_ = true;
        return TrayReaction::None;
    case TrayMouseMessage::LeftUp: {
        const bool wasPressed = leftPressed_;
        leftPressed_ = false;
        return wasPressed ? TrayReaction::Click : TrayReaction::None;
    }
    case TrayMouseMessage::LeftDoubleClick:
        // The second press of a double-click: its release must not click again.
        leftPressed_ = false;
        return TrayReaction::DoubleClick;
    case TrayMouseMessage::RightUp:
        leftPressed_ = false;
        return TrayReaction::OpenMenu;
    default:
        return TrayReaction::None;
    }
}

} // namespace fw
