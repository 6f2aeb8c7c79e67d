#include "forms/OptionHost.h"

#include "forms/frmMain.h"
#include "forms/frmSecond.h"

namespace {
class OverlayOptionHost : public OptionHost {
public:
    std::int32_t ReadIntSetting(const std::string& name) const override { return MainForm->ReadIntSetting(name); }
    fw::Form* MainOverlay() const override { return MainForm; }
    fw::Form* SecondOverlay() const override { return SecondForm; }
    std::vector<fw::Form*> FurtherOverlays() const override { return MainForm->FurtherOverlays(); }
};
} // namespace

std::unique_ptr<OptionHost> MakeOverlayOptionHost() { return std::make_unique<OverlayOptionHost>(); }
