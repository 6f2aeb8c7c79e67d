#pragma once
// The main form's eight actions and its tray menu, written down once: the main
// form builds them here, and so does the menu's test tool (tests/tools/menudemo),
// which shows the same menu outside the program.
#include <windows.h>

#include <functional>

#include "controls/BarPopupMenu.h"
#include "framework/ActionList.h"
#include "framework/ImageList.h"

// Where the menu's owner keeps one action (no field: it keeps none) and what the action runs.
struct MainActionBinding {
    fw::Action** field = nullptr;
    std::function<void()> execute;
};

// One binding per action, in the action list's order.
struct MainActionBindings {
    MainActionBinding active, hideAll, option, help, qnA, donate, about, exit;
};

// Loads the actions' images from the bitmap strip in `module`'s resources into
// `images`, and adds the actions to `list`, which takes its images from there.
// Active starts checked.
void CreateMainActions(fw::ActionList& list, fw::ImageList& images, HMODULE module, const MainActionBindings& bindings);

// The menu's side-bar caption and font, and its items, each showing an action of
// `list` (made by CreateMainActions) with the list's images.
void CreateMainMenu(TBarPopupMenu& menu, const fw::ActionList& list);
