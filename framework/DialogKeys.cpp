#include "framework/DialogKeys.h"

namespace fw {

DialogKeyAction ChooseDialogKeyAction(DialogKey key, const DialogKeyContext& c)
{
    if (key == DialogKey::Other || c.WantsKey)
        return DialogKeyAction::PassOn;
    switch (key) {
    case DialogKey::Tab:
        if (c.WantsTab || c.CtrlOrAlt)
            return DialogKeyAction::PassOn;
        return c.Shift ? DialogKeyAction::FocusPrevious : DialogKeyAction::FocusNext;
    case DialogKey::Return:
        // A focused button takes Enter for itself, as if it were the default one.
        if (c.FocusedIsButton)
            return DialogKeyAction::ClickFocused;
        return c.HasDefaultButton ? DialogKeyAction::ClickDefault : DialogKeyAction::PassOn;
    case DialogKey::Escape:
        return c.HasCancelButton ? DialogKeyAction::ClickCancel : DialogKeyAction::PassOn;
    case DialogKey::Left:
    case DialogKey::Up:
        return c.WantsArrows ? DialogKeyAction::PassOn : DialogKeyAction::FocusPreviousSibling;
    case DialogKey::Right:
    case DialogKey::Down:
        return c.WantsArrows ? DialogKeyAction::PassOn : DialogKeyAction::FocusNextSibling;
    default:
        return DialogKeyAction::PassOn;
    }
}

} // namespace fw
