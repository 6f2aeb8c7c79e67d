#pragma once
// What the options dialog works on: the stored settings it starts from and the
// overlays it previews the chosen colour and opacity on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/Form.h"

class OptionHost {
public:
    virtual ~OptionHost() = default;
    // A setting as the store holds it in memory, read as an integer.
    virtual std::int32_t ReadIntSetting(const std::string& name) const = 0;
    virtual fw::Form* MainOverlay() const = 0;
    // Null on a system with one monitor.
    virtual fw::Form* SecondOverlay() const = 0;
    // Those of a third and later monitors, previewed as the second.
    virtual std::vector<fw::Form*> FurtherOverlays() const { return {}; }
};

// The program's own overlays, MainForm and SecondForm.
std::unique_ptr<OptionHost> MakeOverlayOptionHost();
