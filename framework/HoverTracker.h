#pragma once
// Whether the mouse is over a control, from the mouse moves it gets and the
// system's mouse-leave notice. While the control holds the mouse capture it
// also gets the moves outside it, so those decide; the leave notice only
// counts when the mouse is not captured.
namespace fw {

enum class HoverChange { None, Entered, Left };

class HoverTracker {
public:
    HoverChange Move(bool inside)
    {
        if (inside == inside_)
            return HoverChange::None;
        inside_ = inside;
        return inside ? HoverChange::Entered : HoverChange::Left;
    }
    HoverChange LeaveNotice(bool captured) { return captured ? HoverChange::None : Move(false); }
    bool Inside() const { return inside_; }

private:
    bool inside_ = false;
};

} // namespace fw
