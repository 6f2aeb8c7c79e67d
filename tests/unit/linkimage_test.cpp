#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/SURLImage.h"
#include "framework/Application.h"
#include "framework/DialogForm.h"
#include "framework/Screen.h"

namespace {

constexpr COLORREF kNormal = RGB(200, 0, 0);
constexpr COLORREF kEnter = RGB(0, 200, 0);
constexpr COLORREF kDown = RGB(0, 0, 200);
constexpr COLORREF kNone = CLR_INVALID;

// A picture of one colour.
fw::Picture Solid(COLORREF colour, int width = 40, int height = 30)
{
    HDC screen = GetDC(nullptr);
    fw::BitmapHandle bitmap(CreateCompatibleBitmap(screen, width, height));
    {
        fw::MemoryDc dc(CreateCompatibleDC(screen));
        fw::SelectedObject selected(dc.Get(), bitmap.Get());
        fw::BrushHandle brush(CreateSolidBrush(colour));
        RECT r{0, 0, width, height};
        FillRect(dc.Get(), &r, brush.Get());
    }
    ReleaseDC(nullptr, screen);
    return fw::Picture::FromBitmap(std::move(bitmap));
}

// The colour of a picture made by Solid, or kNone for an empty one.
COLORREF ColourOf(const fw::Picture& picture)
{
    if (!picture.HasGraphic())
        return kNone;
    fw::MemoryDc dc(CreateCompatibleDC(nullptr));
    fw::SelectedObject selected(dc.Get(), picture.Bitmap());
    return GetPixel(dc.Get(), 1, 1);
}

class RecordingShell : public ShellPort {
public:
    struct Call {
        HWND Parent;
        std::string Url;
        COLORREF Shown;
        int Show;
    };
    void OpenUrl(HWND parent, const std::string& url, int showCmd) override
    {
        calls.push_back({parent, url, image ? ColourOf(image->GetPicture()) : kNone, showCmd});
    }
    std::vector<Call> calls;
    const fw::Image* image = nullptr;
};

class HostForm : public fw::DialogForm {
public:
    HostForm() { SetBounds(50, 50, 320, 160); }
};

struct Event {
    std::string Name;
    COLORREF Shown; // the picture on show when the event was raised
    bool operator==(const Event&) const = default;
};

void PrintTo(const Event& e, std::ostream* os) { *os << e.Name << "@" << std::hex << e.Shown; }

class LinkImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_.Initialize();
        app_.OnException = [](const std::string& message) { ADD_FAILURE() << "error box: " << message; };
        // The cursor away from the form, so that only the test's moves bring it over the image.
        SetCursorPos(0, 0);
        // Mouse moves still queued from the last test would reach our new window at the same place.
        app_.ProcessMessages();
        form_ = std::make_unique<HostForm>();
    }

    // Builds the image as a form does: the design-time picture first, then loading.
    TSURLImage& Make(bool withEnter, bool withDown)
    {
        image_ = std::make_unique<TSURLImage>(*form_, fw::ControlArgs{20, 20, 40, 30});
        image_->SetPicture(Solid(kNormal));
        if (withEnter) {
            const fw::Picture enter = Solid(kEnter);
            image_->SetMouseEnterPicture(&enter);
        }
        if (withDown) {
            const fw::Picture down = Solid(kDown);
            image_->SetMouseDownPicture(&down);
        }
        image_->SetURL("http://www.example.org/donate");
        image_->SetShell(shell_);
        image_->OnClick = [this] { Record("click"); };
        image_->OnMouseEnter = [this](fw::Control& sender) {
            EXPECT_EQ(&sender, image_.get());
            Record("enter");
        };
        image_->OnMouseLeave = [this](fw::Control&) { Record("leave"); };
        image_->OnMouseDown = [this](const fw::MouseEventArgs&) { Record("down"); };
        image_->OnMouseUp = [this](const fw::MouseEventArgs&) { Record("up"); };
        shell_.image = image_.get();
        form_->FinishCreate();
        form_->Show();
        app_.ProcessMessages();
        return *image_;
    }

    void Record(const char* name) { events_.push_back({name, Shown()}); }

    // The real cursor goes along, as the control looks at it when the capture ends.
    void Move(int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(image_->Handle(), &p);
        SetCursorPos(p.x, p.y);
        SendMessageA(image_->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }
    void Send(UINT msg, int x, int y)
    {
        const WPARAM keys = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK ? MK_LBUTTON : 0;
        SendMessageA(image_->Handle(), msg, keys, MAKELPARAM(x, y));
    }
    COLORREF Shown() const { return ColourOf(image_->GetPicture()); }

    fw::Application app_;
    RecordingShell shell_;
    std::unique_ptr<HostForm> form_;
    std::unique_ptr<TSURLImage> image_;
    std::vector<Event> events_;
};

TEST_F(LinkImage, EnterShowsTheHoverPictureAndLeaveTheDesignPictureEachAfterItsEvent)
{
    Make(true, true);
    EXPECT_EQ(Shown(), kNormal);
    Move(5, 5);
    EXPECT_EQ(Shown(), kEnter);
    Move(5, 80);
    EXPECT_EQ(Shown(), kNormal);
    EXPECT_EQ(events_, (std::vector<Event>{{"enter", kNormal}, {"leave", kEnter}}));
}

TEST_F(LinkImage, TheSystemsLeaveNoticeRestoresTheDesignPicture)
{
    Make(true, true);
    Move(5, 5);
    SendMessageA(image_->Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Shown(), kNormal);
    EXPECT_EQ(events_.back(), (Event{"leave", kEnter}));
}

TEST_F(LinkImage, PressAndReleaseOverItOpensTheUrlOnceWhileThePressPictureShows)
{
    Make(true, true);
    Move(5, 5);
    Send(WM_LBUTTONDOWN, 5, 5);
    EXPECT_EQ(Shown(), kDown);
    Send(WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(Shown(), kEnter);
    ASSERT_EQ(shell_.calls.size(), 1u);
    EXPECT_EQ(shell_.calls[0].Url, "http://www.example.org/donate");
    EXPECT_EQ(shell_.calls[0].Parent, form_->Handle());
    EXPECT_EQ(shell_.calls[0].Show, SW_SHOW);
    EXPECT_EQ(shell_.calls[0].Shown, kDown) << "the click comes before the release";
    EXPECT_EQ(events_, (std::vector<Event>{{"enter", kNormal}, {"down", kEnter}, {"click", kDown}, {"up", kDown}}));
}

TEST_F(LinkImage, DraggingOffWhileHeldKeepsThePressPictureAndReleasingOutsideOpensNothing)
{
    Make(true, true);
    Move(5, 5);
    Send(WM_LBUTTONDOWN, 5, 5);
    Move(5, 80);
    EXPECT_EQ(Shown(), kDown) << "no change on exit while the button is held";
    Move(6, 6);
    EXPECT_EQ(Shown(), kDown) << "nor on entry";
    Move(5, 80);
    Send(WM_LBUTTONUP, 5, 80);
    EXPECT_EQ(Shown(), kNormal);
    EXPECT_TRUE(shell_.calls.empty());
    // Once released, hover works again.
    Move(5, 5);
    EXPECT_EQ(Shown(), kEnter);
}

TEST_F(LinkImage, ADoubleClickOpensTheUrlOnce)
{
    Make(true, true);
    Move(5, 5);
    Send(WM_LBUTTONDOWN, 5, 5);
    Send(WM_LBUTTONUP, 5, 5);
    Send(WM_LBUTTONDBLCLK, 5, 5);
    Send(WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(shell_.calls.size(), 1u);
    EXPECT_EQ(Shown(), kEnter);
}

TEST_F(LinkImage, ADisabledImageRaisesItsEventsButKeepsItsPictureAndOpensNothing)
{
    Make(true, true);
    image_->SetEnabled(false);
    Move(5, 5);
    EXPECT_EQ(Shown(), kNormal);
    Send(WM_LBUTTONDOWN, 5, 5);
    EXPECT_EQ(Shown(), kNormal);
    Send(WM_LBUTTONUP, 5, 5);
    Move(5, 80);
    EXPECT_EQ(Shown(), kNormal);
    EXPECT_TRUE(shell_.calls.empty());
    EXPECT_EQ(events_, (std::vector<Event>{{"enter", kNormal}, {"leave", kNormal}}));
}

TEST_F(LinkImage, WithoutAHoverPictureEntryAndExitChangeNothingEvenWithAPressPicture)
{
    Make(false, true);
    Move(5, 5);
    EXPECT_EQ(Shown(), kNormal);
    Move(5, 80);
    EXPECT_EQ(Shown(), kNormal);
    EXPECT_EQ(events_.size(), 2u);
}

TEST_F(LinkImage, WithAPressPictureOnlyAReleaseAlwaysShowsTheDesignPictureAgain)
{
    Make(false, true);
    struct Case {
        const char* Name;
        int ReleaseY;
        bool Opens;
    };
    for (const Case c : {Case{"inside", 5, true}, Case{"outside", 80, false}}) {
        SCOPED_TRACE(c.Name);
        shell_.calls.clear();
        Move(5, 5);
        Send(WM_LBUTTONDOWN, 5, 5);
        EXPECT_EQ(Shown(), kDown);
        Move(5, c.ReleaseY);
        Send(WM_LBUTTONUP, 5, c.ReleaseY);
        EXPECT_EQ(Shown(), kNormal);
        EXPECT_EQ(shell_.calls.size(), c.Opens ? 1u : 0u);
        Move(5, 80);
    }
}

TEST_F(LinkImage, WithAHoverPictureOnlyAPressLeavesTheHoverPicture)
{
    Make(true, false);
    Move(5, 5);
    Send(WM_LBUTTONDOWN, 5, 5);
    EXPECT_EQ(Shown(), kEnter);
    Send(WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(Shown(), kEnter);
    EXPECT_EQ(shell_.calls.size(), 1u);
}

TEST_F(LinkImage, OtherButtonsChangeNoPictureButStillRaiseTheirEvents)
{
    Make(true, true);
    Move(5, 5);
    SendMessageA(image_->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(Shown(), kEnter);
    SendMessageA(image_->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Shown(), kEnter);
    EXPECT_TRUE(shell_.calls.empty());
    EXPECT_EQ(events_, (std::vector<Event>{{"enter", kNormal}, {"down", kEnter}, {"up", kEnter}}));
}

TEST_F(LinkImage, HoverAndPressPicturesAreCopiesAndANullOneIsIgnored)
{
    TSURLImage& image = Make(false, false);
    fw::Picture enter = Solid(kEnter);
    image.SetMouseEnterPicture(&enter);
    image.SetMouseEnterPicture(nullptr);
    image.SetMouseDownPicture(&enter);
    image.SetMouseDownPicture(nullptr);
    enter = Solid(RGB(9, 9, 9));
    EXPECT_EQ(ColourOf(image.MouseEnterPicture()), kEnter);
    EXPECT_EQ(ColourOf(image.MouseDownPicture()), kEnter);
    Move(5, 5);
    EXPECT_EQ(Shown(), kEnter);
}

TEST_F(LinkImage, AnEmptyUrlGivesTheArrowAndOpensNothingAndAnyUrlTheHand)
{
    TSURLImage& image = Make(true, true);
    image.SetCursor(fw::kCursorHourGlass);
    image.SetURL("");
    EXPECT_EQ(image.Cursor(), fw::kCursorDefault);
    Move(5, 5);
    Send(WM_LBUTTONDOWN, 5, 5);
    Send(WM_LBUTTONUP, 5, 5);
    EXPECT_TRUE(shell_.calls.empty());
    EXPECT_EQ(events_[events_.size() - 2].Name, "click");
    image.SetCursor(fw::kCursorHourGlass);
    image.SetURL("x");
    EXPECT_EQ(image.Cursor(), fw::kCursorHandPoint);
}

TEST_F(LinkImage, PaintsThePictureOnShowAtItsNaturalSize)
{
    TSURLImage& image = Make(true, true);
    image.SetAutoSize(true);
    const fw::Picture wide = Solid(kNormal, 50, 20);
    image.SetPicture(wide);
    EXPECT_EQ(image.Width(), 50);
    EXPECT_EQ(image.Height(), 20);
    Move(5, 5);
    UpdateWindow(image.Handle());
    fw::WindowDc dc(image.Handle());
    EXPECT_EQ(GetPixel(dc.Get(), 2, 2), kEnter);
    EXPECT_EQ(GetPixel(dc.Get(), 39, 29), kEnter);
}

TEST(SpeedImageLoading, AnImageWithoutADesignPictureShowsNothingAfterHover)
{
    fw::Application app;
    app.Initialize();
    HostForm form;
    TSSpeedImage image(form, fw::ControlArgs{0, 0, 40, 30});
    const fw::Picture enter = Solid(kEnter);
    image.SetMouseEnterPicture(&enter);
    form.FinishCreate();
    EXPECT_FALSE(image.GetPicture().HasGraphic());
    // Through the window, as the mouse would come.
    form.Show();
    app.ProcessMessages();
    POINT p{5, 5};
    ClientToScreen(image.Handle(), &p);
    SetCursorPos(p.x, p.y);
    SendMessageA(image.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(ColourOf(image.GetPicture()), kEnter);
    SendMessageA(image.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 80));
    EXPECT_FALSE(image.GetPicture().HasGraphic());
}

} // namespace
