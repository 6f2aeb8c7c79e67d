#pragma once
// A multi-line text box over the system's edit control: lines of text,
// read-only or not, optional vertical scroll bar, its own background colour
// (the window colour unless set). It takes the focus and keeps Enter and Esc
// for itself, so neither reaches the dialog's buttons while it has the focus.
#include <string>
#include <vector>

#include "framework/Control.h"

namespace fw {

struct MemoStyle {
    bool readOnly = false;
    bool verticalScrollBar = false;
    // Without it long lines scroll sideways instead of wrapping.
    bool wordWrap = true;
};

class Memo : public Control {
public:
    Memo(DialogForm& form, const ControlArgs& args, const MemoStyle& style = {});

    void SetLines(const std::vector<std::string>& lines);
    std::vector<std::string> Lines() const;
    std::string Text() const;
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const;

    bool HandleReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    HBRUSH BackgroundBrush();

    BrushHandle brush_;
    Color brushColor_ = 0;
};

} // namespace fw
