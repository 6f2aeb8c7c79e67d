#pragma once
// What a key pressed in a dialog does, decided from the focused control's
// wishes and the dialog's default and cancel buttons.
namespace fw {

enum class DialogKey { Other, Tab, Return, Escape, Left, Right, Up, Down };

struct DialogKeyContext {
    bool Shift = false;
    bool CtrlOrAlt = false;
    // The focused control asks for this very key (DLGC_WANTMESSAGE or DLGC_WANTALLKEYS).
    bool WantsKey = false;
    bool WantsTab = false;
    bool WantsArrows = false;
    bool FocusedIsButton = false;
    bool HasDefaultButton = false;
    bool HasCancelButton = false;
};

enum class DialogKeyAction {
    PassOn,           // the focused control handles the key itself
    FocusNext,        // next tab stop
    FocusPrevious,    // previous tab stop
    FocusNextSibling, // next control of the same parent (arrow keys)
    FocusPreviousSibling,
    ClickFocused,
    ClickDefault,
    ClickCancel,
};

DialogKeyAction ChooseDialogKeyAction(DialogKey key, const DialogKeyContext& context);

} // namespace fw
