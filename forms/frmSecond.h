#pragma once
// The overlay of the second monitor: the whole of monitor 1 of the system's list.
// On three or more monitors each further monitor gets one of the same kind.
#include "framework/Form.h"

class TSecondForm : public fw::Form {
public:
    TSecondForm();

    void FormCreate();
    void FormClick();
    void ApplyBounds();

    struct Bounds {
        int left = 0, top = 0, width = 0, height = 0;
    } FBounds;
};

extern TSecondForm* SecondForm;
