#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/SURLLabel.h"
#include "framework/Application.h"
#include "framework/DialogForm.h"
#include "framework/Screen.h"

namespace {

constexpr fw::Color kNavy = 0x800000;
constexpr fw::Color kRed = 0x0000FF;
constexpr fw::Color kBlue = 0xFF0000;

class RecordingShell : public ShellPort {
public:
    struct Call {
        HWND Parent;
        std::string Url;
        fw::Color LabelColor;
        int Show;
    };
    void OpenUrl(HWND parent, const std::string& url, int showCmd) override
    {
        calls.push_back({parent, url, label ? label->Font().color : 0, showCmd});
    }
    std::vector<Call> calls;
    const fw::Control* label = nullptr;
};

class HostForm : public fw::DialogForm {
public:
    HostForm() { SetBounds(50, 50, 320, 140); }
};

class LinkLabel : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_.Initialize();
        app_.OnException = [](const std::string& message) { ADD_FAILURE() << "error box: " << message; };
        form_ = std::make_unique<HostForm>();
        link_ = std::make_unique<TSURLLabel>(*form_, fw::ControlArgs{20, 20, 137, 13});
        link_->SetCaption("www.example.org");
        link_->SetNormalColor(kNavy);
        link_->SetMouseDownColor(kRed);
        link_->SetMouseEnterColor(kBlue);
        link_->SetURL("www.example.org");
        link_->SetShell(shell_);
        link_->OnClick = [this] { events_.push_back("click"); };
        link_->OnMouseEnter = [this](fw::Control& sender) {
            EXPECT_EQ(&sender, link_.get());
            events_.push_back("enter");
        };
        link_->OnMouseLeave = [this](fw::Control&) { events_.push_back("leave"); };
        shell_.label = link_.get();
        form_->FinishCreate();
        form_->Show();
        app_.ProcessMessages();
    }

    // The real cursor goes along, as the label looks at it when the capture ends.
    void Move(int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(link_->Handle(), &p);
        SetCursorPos(p.x, p.y);
        SendMessageA(link_->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }
    void Send(UINT msg, int x, int y)
    {
        SendMessageA(link_->Handle(), msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    fw::Color Color() const { return link_->Font().color; }

    fw::Application app_;
    RecordingShell shell_;
    std::unique_ptr<HostForm> form_;
    std::unique_ptr<TSURLLabel> link_;
    std::vector<std::string> events_;
};

TEST_F(LinkLabel, HoverPressAndReleaseOverItOpensTheUrlWhileRed)
{
    EXPECT_EQ(Color(), kNavy);
    Move(5, 5);
    EXPECT_EQ(Color(), kBlue);
    Send(WM_LBUTTONDOWN, 5, 5);
    EXPECT_EQ(Color(), kRed);
    Send(WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(Color(), kBlue);
    ASSERT_EQ(shell_.calls.size(), 1u);
    EXPECT_EQ(shell_.calls[0].Url, "www.example.org");
    EXPECT_EQ(shell_.calls[0].Parent, form_->Handle());
    EXPECT_EQ(shell_.calls[0].Show, SW_SHOW);
    EXPECT_EQ(shell_.calls[0].LabelColor, kRed) << "the click comes before the release";
    EXPECT_EQ(events_, (std::vector<std::string>{"enter", "click"}));
}

TEST_F(LinkLabel, PressDragOffAndReleaseOutsideOpensNothing)
{
    Move(5, 5);
    Send(WM_LBUTTONDOWN, 5, 5);
    Move(5, 60);
    EXPECT_EQ(Color(), kRed) << "still held outside";
    EXPECT_EQ(events_, (std::vector<std::string>{"enter", "leave"}));
    Send(WM_LBUTTONUP, 5, 60);
    EXPECT_EQ(Color(), kNavy);
    EXPECT_TRUE(shell_.calls.empty());
}

TEST_F(LinkLabel, LeavingWithoutAButtonHeldGivesTheNormalColour)
{
    Move(5, 5);
    SendMessageA(link_->Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Color(), kNavy);
    EXPECT_EQ(events_, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(LinkLabel, ADoubleClickOpensTheUrlOnce)
{
    Move(5, 5);
    Send(WM_LBUTTONDOWN, 5, 5);
    Send(WM_LBUTTONUP, 5, 5);
    Send(WM_LBUTTONDBLCLK, 5, 5);
    Send(WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(shell_.calls.size(), 1u);
    EXPECT_EQ(Color(), kBlue);
}

TEST_F(LinkLabel, AnEmptyUrlGivesTheArrowAndOpensNothing)
{
    link_->SetCursor(fw::kCursorHourGlass);
    link_->SetURL("");
    EXPECT_EQ(link_->Cursor(), fw::kCursorDefault);
    Move(5, 5);
    Send(WM_LBUTTONDOWN, 5, 5);
    Send(WM_LBUTTONUP, 5, 5);
    EXPECT_TRUE(shell_.calls.empty());
    EXPECT_EQ(events_.back(), "click");
    link_->SetCursor(fw::kCursorHourGlass);
    link_->SetURL("x");
    EXPECT_EQ(link_->Cursor(), fw::kCursorHandPoint);
}

TEST_F(LinkLabel, ADisabledLabelStillShowsHoverButTakesNoPress)
{
    link_->SetEnabled(false);
    Move(5, 5);
    EXPECT_EQ(Color(), kBlue);
    Send(WM_LBUTTONDOWN, 5, 5);
    Send(WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(Color(), kBlue);
    EXPECT_TRUE(shell_.calls.empty());
}

TEST_F(LinkLabel, ChangingTheNormalColourRecoloursAtOnceEvenUnderTheMouse)
{
    Move(5, 5);
    link_->SetNormalColor(0x008000);
    EXPECT_EQ(Color(), 0x008000);
    EXPECT_EQ(link_->NormalColor(), 0x008000);
}

TEST(SpeedLabelDefaults, TakeTheFontColourAndRedAndBlue)
{
    fw::Application app;
    app.Initialize();
    HostForm form;
    TSSpeedLabel label(form, fw::ControlArgs{0, 0, 50, 13});
    EXPECT_EQ(label.NormalColor(), fw::SystemColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(label.MouseDownColor(), kRed);
    EXPECT_EQ(label.MouseEnterColor(), kBlue);
}

} // namespace
