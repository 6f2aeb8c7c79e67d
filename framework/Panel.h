#pragma once
// A panel: a container in the form's colour with an outer and an inner bevel
// of one pixel each. Controls created with the panel as their parent lie on
// it, positioned relative to its top-left corner, and follow it in the tab order.
#include "framework/Control.h"

namespace fw {

enum class Bevel { None, Lowered, Raised };

class Panel : public Control {
public:
    Panel(DialogForm& form, const ControlArgs& args);

    void SetBevelOuter(Bevel bevel);
    Bevel BevelOuter() const { return outer_; }
    void SetBevelInner(Bevel bevel);
    Bevel BevelInner() const { return inner_; }

    bool IsContainer() const override { return true; }
    bool AcceptsFocus() const override { return false; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc) const;

    Bevel outer_ = Bevel::Raised;
    Bevel inner_ = Bevel::None;
};

} // namespace fw
