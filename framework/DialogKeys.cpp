#include "framework/DialogKeys.h"

namespace fw {

DialogKeyAction ChooseDialogKeyAction(DialogKey key, const DialogKeyContext& c)
{
    if (key == DialogKey::Other || c.wantsKey)
        return DialogKeyAction::PassOn;
    switch (key) {
    case DialogKey::Tab:
        if (c.wantsTab || c.ctrlOrAlt)
            return DialogKeyAction::PassOn;
        return c.shift ? DialogKeyAction::FocusPrevious : DialogKeyAction::FocusNext;
    case DialogKey::Return:
        // A focused button takes Enter for itself, as if it were the default one.
        if (c.focusedIsButton)
            return DialogKeyAction::ClickFocused;
        return c.hasDefaultButton ? DialogKeyAction::ClickDefault : DialogKeyAction::PassOn;
    case DialogKey::Escape:
        return c.hasCancelButton ? DialogKeyAction::ClickCancel : DialogKeyAction::PassOn;
    case DialogKey::Left:
    case DialogKey::Up:
        return c.wantsArrows ? DialogKeyAction::PassOn : DialogKeyAction::FocusPreviousSibling;
    case DialogKey::Right:
    case DialogKey::Down:
        return c.wantsArrows ? DialogKeyAction::PassOn : DialogKeyAction::FocusNextSibling;
    default:
        return DialogKeyAction::PassOn;
    }
}

} // namespace fw
