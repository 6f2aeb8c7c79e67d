#pragma once
// A form that hosts child controls, as a dialog does: it hands the controls'
// notifications back to them, moves the focus with Tab and the arrow keys,
// gives Enter to the default button and Esc to the cancel button, keeps the
// focused control across activations and shows the controls' hints.
//
// Set the form's own properties (border, client size, font) before creating
// the first control: the window is made when the first control needs it.
// Call FinishCreate at the end of the derived constructor.
#include <windows.h>

#include <vector>

#include "framework/Control.h"
#include "framework/Font.h"
#include "framework/Form.h"
#include "framework/Handles.h"

namespace fw {

class BitBtn;

class DialogForm : public Form {
public:
    DialogForm();
    ~DialogForm() override;

    void SetFont(const fw::Font& font) { font_ = font; }
    const fw::Font& Font() const { return font_; }
    void SetShowHint(bool show) { showHint_ = show; }
    bool ShowHint() const { return showHint_; }

    // Tells every control that the form is complete, then runs the creation handler.
    void FinishCreate();

    Control* ActiveControl() const { return active_; }
    // The controls in tab order: each container is followed by its own controls.
    std::vector<Control*> TabList() const;
    // The control that Tab (tabStopOnly) or an arrow key (sameParent) moves to.
    Control* FindNextControl(const Control* from, bool forward, bool tabStopOnly, bool sameParent) const;
    void SelectNext(const Control* from, bool forward, bool tabStopOnly, bool sameParent);
    BitBtn* DefaultButton() const;
    BitBtn* CancelButton() const;
    // Whether a button draws itself with the default frame: the focused button
    // does; when no button has the focus, the default button does.
    bool ShowsAsDefault(const BitBtn& button) const;

    // For the controls.
    UINT RegisterControl(Control& control);
    void UnregisterControl(Control& control);
    void ControlFocused(Control* control);
    // Buttons redraw their default frame when the focus moves.
    void RepaintButtons() const;
    void MoveInTabOrder(Control& control, int order);
    void UpdateHintTool(Control& control, bool show);
    bool ReflectToControl(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG& msg) override;

private:
    Control* FindById(UINT id) const;
    Control* OwnControl(HWND wnd) const;
    std::vector<Control*> Children(const Control* parent) const;
    void AppendTabList(const Control* parent, std::vector<Control*>& list) const;
    void RestoreFocus();
    bool HandleDialogKey(MSG& msg);

    fw::Font font_;
    bool showHint_ = false;
    std::vector<Control*> controls_;
    Control* active_ = nullptr;
    UINT nextId_ = 100;
    WindowHandle tooltip_;
};

} // namespace fw
