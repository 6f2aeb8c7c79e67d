#pragma once
#include "framework/Form.h"

class TMainForm : public fw::Form {
public:
    TMainForm();
};

extern TMainForm* MainForm;

// Creates the main form as the application's main form.
void CreateMainForm();
