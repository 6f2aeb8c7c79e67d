#pragma once
// What a key pressed in a dialog does, decided from the focused control's
// wishes and the dialog's default and cancel buttons.
namespace fw {

enum class DialogKey { Other, Tab, Return, Escape, Left, Right, Up, Down };

struct DialogKeyContext {
    bool shift = false;
    bool ctrlOrAlt = false;
    // The focused control asks for this very key (DLGC_WANTMESSAGE or DLGC_WANTALLKEYS).
    bool wantsKey = false;
    bool wantsTab = false;
    bool wantsArrows = false;
    bool focusedIsButton = false;
    bool hasDefaultButton = false;
    bool hasCancelButton = false;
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
