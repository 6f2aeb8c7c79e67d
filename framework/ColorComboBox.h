#pragma once
// An owner-drawn drop-down list of colours: each entry a small outlined swatch
// and the colour's name. The contents and the selection rule are ColorListModel's;
// OnChange runs whenever the selected entry changes, also when code selects it
// and when the list fills itself (once the form is complete) and selects black.
#include <functional>

#include "framework/ColorList.h"
#include "framework/Control.h"

namespace fw {

class ColorComboBox : public Control {
public:
    static constexpr int kSwatchWidth = 21;

    ColorComboBox(DialogForm& form, const ControlArgs& args);

    // Selects the value by the selection rule (a value that is not listed gets a "Custom" entry).
    void SetColorValue(Color value);
    Color ColorValue() const { return model_.SelectedColor(); }
    const ColorListModel& Model() const { return model_; }
    int ItemCount() const;
    int ItemIndex() const;
    void SetDropDownWidth(int width);

    std::function<void()> OnChange;

    void Loaded() override;
    bool HandleReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool WantsKey(const MSG& msg) const override;

private:
    void SyncItems();
    void Changed(bool changed);
    void DrawItem(const DRAWITEMSTRUCT& item) const;

    ColorListModel model_;
};

} // namespace fw
