#include "forms/frmAbout.h"

#include <string>
#include <vector>

#include "forms/MakerSite.h"
#include "resources/Version.h"
#include "resources/aboutres.h"

TAboutForm* AboutForm = nullptr;

namespace {
constexpr fw::Color kRed = 0x0000FF;
constexpr fw::Color kBlue = 0xFF0000;
constexpr fw::Color kNavy = 0x800000;

const std::vector<std::string>& IntroductionLines()
{
    static const std::vector<std::string> lines{
        "Hello, and thank you for trying Kestu Glimmerhood.",
        "",
        "The Kestu utilities began as small helpers I wrote",
        "for my own desk, and friends kept asking for copies.",
        "So they grew into a little family of free programs.",
        "",
        "The web site has a short manual for every program",
        "and the newest version of each to download.",
        "My aim is to offer useful tools for free to everyone",
        "who cannot buy commercial software.",
        "",
        "If something goes wrong or you have a question,",
        "please leave a note on the Q&A board of the web site.",
        "Your reports make the next version better.",
    };
    return lines;
}

fw::Picture LoadPicture(int id) { return fw::Picture::FromResource(GetModuleHandleA(nullptr), id); }
} // namespace

TAboutForm::TAboutForm(fw::Form* AOwner, ShellPort& AShell) : FOwner(AOwner)
{
    SetCaption("About");
    SetClientSize(529, 267);
    SetFormStyle(fw::FormStyle::StayOnTop);
    SetPosition(fw::FormPosition::MainFormMonitorCenter);
    // "굴림" (Gulim), the Korean system font the maker's texts were set in.
    SetFont(fw::Font{.name = "\xEA\xB5\xB4\xEB\xA6\xBC", .height = -12, .charset = HANGUL_CHARSET});
    CreateControls(AShell);
    FinishCreate();
    // Only a finished dialog is published: a control that fails to build
    // unwinds the constructor, and no destructor would clear the global.
    AboutForm = this;
}

TAboutForm::~TAboutForm()
{
    if (AboutForm == this)
        AboutForm = nullptr;
}

void TAboutForm::CreateControls(ShellPort& shell)
{
    SURLImage1 = std::make_unique<TSURLImage>(*this, fw::ControlArgs{4, 232, 62, 31});
    SURLImage1->SetAutoSize(true);
    SURLImage1->SetPicture(LoadPicture(IDB_DONATEBUTTON));
    SURLImage1->SetHint("Support Kestu Utility donating with PayPal");
    SURLImage1->SetShowHint(true);
    SURLImage1->SetURL(site::DonateAddress());
    SURLImage1->SetShell(shell);

    btnOK = std::make_unique<fw::BitBtn>(*this, fw::ControlArgs{454, 237, 72, 26});
    btnOK->SetKind(fw::ButtonKind::Ok);
    btnOK->SetTabStop(false);

    Panel2 = std::make_unique<fw::Panel>(*this, fw::ControlArgs{4, 4, 522, 226});
    Panel2->SetBevelOuter(fw::Bevel::Lowered);
    Panel2->SetBevelInner(fw::Bevel::Raised);
    CreatePanelControls(shell);

    btnOK->SetTabOrder(0);
    Panel2->SetTabOrder(1);
    SURLImage1->SetTabOrder(2);
}

void TAboutForm::CreatePanelControls(ShellPort& shell)
{
    // Positions on the panel are relative to it.
    fw::Control* panel = Panel2.get();
    auto on = [panel](int left, int top, int width, int height) {
        return fw::ControlArgs{left, top, width, height, panel};
    };

    Image1 = std::make_unique<fw::Image>(*this, on(12, 12, 100, 200));
    Image1->SetPicture(LoadPicture(IDB_ABOUTPICTURE));

    Label1 = std::make_unique<fw::Label>(*this, on(116, 10, 277, 40));
    Label1->SetCaption("Kestu Glimmerhood");
    Label1->SetAlignment(fw::Alignment::Center);
    Label1->SetFont(fw::Font{.name = "Comic Sans MS",
                             .height = -29,
                             .color = kRed,
                             .style = {.bold = true, .italic = true},
                             .charset = ANSI_CHARSET});

    Label2 = std::make_unique<fw::Label>(*this, on(394, 29, 37, 16));
    Label2->SetCaption("v" GLIMMER_VERSION_TEXT);
    Label2->SetFont(fw::Font{.name = "MS Sans Serif", .height = -13, .style = {.bold = true}});

    Label3 = std::make_unique<fw::Label>(*this, on(214, 181, 205, 16));
    Label3->SetCaption("(C) 2005-2026 Kestu Utility");
    Label3->SetAlignment(fw::Alignment::Center);
    Label3->SetFont(fw::Font{.name = "MS Sans Serif", .height = -13});

    SURLLabel2 = std::make_unique<TSURLLabel>(*this, on(248, 197, 137, 13));
    SURLLabel2->SetCaption(site::kHost);
    SURLLabel2->SetAlignment(fw::Alignment::Center);
    SURLLabel2->SetFont(
        fw::Font{.name = "MS Sans Serif", .height = -11, .color = kNavy, .style = {.bold = true, .underline = true}});
    SURLLabel2->SetNormalColor(kNavy);
    SURLLabel2->SetMouseDownColor(kRed);
    SURLLabel2->SetMouseEnterColor(kBlue);
    SURLLabel2->SetURL(site::HomeAddress());
    SURLLabel2->SetShell(shell);

    Memo1 = std::make_unique<fw::Memo>(*this, on(120, 52, 393, 126),
                                       fw::MemoStyle{.readOnly = true, .verticalScrollBar = true});
    Memo1->SetLines(IntroductionLines());
}
