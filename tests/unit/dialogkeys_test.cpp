#include <gtest/gtest.h>

#include "framework/DialogKeys.h"

using fw::DialogKey;
using fw::DialogKeyAction;
using fw::DialogKeyContext;

namespace {
struct Case {
    const char* Name;
    DialogKey Key;
    DialogKeyContext Context;
    DialogKeyAction Expected;
};

DialogKeyContext Dialog() { return DialogKeyContext{.hasDefaultButton = true, .hasCancelButton = true}; }
DialogKeyContext With(DialogKeyContext c, bool DialogKeyContext::*flag)
{
    c.*flag = true;
    return c;
}
} // namespace

TEST(ChooseDialogKeyAction, FollowsTheDialogRules)
{
    const Case cases[] = {
        {"Tab moves on", DialogKey::Tab, Dialog(), DialogKeyAction::FocusNext},
        {"Shift+Tab moves back", DialogKey::Tab, With(Dialog(), &DialogKeyContext::shift),
         DialogKeyAction::FocusPrevious},
        {"a control that wants Tab keeps it", DialogKey::Tab, With(Dialog(), &DialogKeyContext::wantsTab),
         DialogKeyAction::PassOn},
        {"Ctrl+Tab is not ours", DialogKey::Tab, With(Dialog(), &DialogKeyContext::ctrlOrAlt), DialogKeyAction::PassOn},
        {"Enter clicks the default button", DialogKey::Return, Dialog(), DialogKeyAction::ClickDefault},
        {"Enter on a button clicks that button", DialogKey::Return, With(Dialog(), &DialogKeyContext::focusedIsButton),
         DialogKeyAction::ClickFocused},
        {"Enter without a default button", DialogKey::Return, DialogKeyContext{}, DialogKeyAction::PassOn},
        {"Esc clicks the cancel button", DialogKey::Escape, Dialog(), DialogKeyAction::ClickCancel},
        {"Esc without a cancel button", DialogKey::Escape, DialogKeyContext{}, DialogKeyAction::PassOn},
        {"a control that wants every key (a memo) keeps Enter", DialogKey::Return,
         With(Dialog(), &DialogKeyContext::wantsKey), DialogKeyAction::PassOn},
        {"and Esc", DialogKey::Escape, With(Dialog(), &DialogKeyContext::wantsKey), DialogKeyAction::PassOn},
        {"arrows move among the controls", DialogKey::Right, Dialog(), DialogKeyAction::FocusNextSibling},
        {"up moves back", DialogKey::Up, Dialog(), DialogKeyAction::FocusPreviousSibling},
        {"a slider keeps its arrows", DialogKey::Left, With(Dialog(), &DialogKeyContext::wantsArrows),
         DialogKeyAction::PassOn},
        {"other keys are the control's", DialogKey::Other, Dialog(), DialogKeyAction::PassOn},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fw::ChooseDialogKeyAction(c.Key, c.Context), c.Expected) << c.Name;
}
