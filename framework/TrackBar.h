#pragma once
// A horizontal track bar (slider) with a range, line and page steps, tick
// marks below the channel and a fixed thumb length. OnChange runs whenever
// the position actually changes, by the user or by code.
#include <functional>

#include "framework/Control.h"

namespace fw {

class TrackBar : public Control {
public:
    TrackBar(DialogForm& form, const ControlArgs& args);

    // Positions outside the range are clamped to it.
    void SetRange(int minimum, int maximum);
    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetPosition(int position);
    int Position() const { return position_; }
    void SetLineSize(int size);
    void SetPageSize(int size);
    void SetFrequency(int frequency);
    void SetThumbLength(int length);

    std::function<void()> OnChange;

    bool HandleReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void Changed(int position);

    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
};

} // namespace fw
