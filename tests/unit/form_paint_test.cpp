// A paint or owner-draw handler that throws: the error reaches the error box and the
// paint still ends (its DC goes back to the system, the update region stays
// validated), and a menu item's drawing leaves its DC as it found it.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/DialogForm.h"
#include "framework/Form.h"
#include "framework/GraphicControl.h"
#include "framework/Handles.h"
#include "framework/PopupMenu.h"

namespace {

// What a throwing paint handler saw: the DC it was given.
struct FailingPaint {
    bool armed = false;
    HDC dc = nullptr;

    void Run(HDC paintDc)
    {
        if (!armed)
            return;
        dc = paintDc;
        throw std::runtime_error("paint failed");
    }
};

class FailingForm : public fw::Form {
public:
    FailingPaint paint;

protected:
    void Paint(HDC dc) override { paint.Run(dc); }
};

class FailingControl : public fw::GraphicControl {
public:
    FailingControl(fw::DialogForm& form, const fw::ControlArgs& args) : GraphicControl(form, args) {}
    FailingPaint paint;

protected:
    void Paint(HDC dc) override { paint.Run(dc); }
};

class ThrowingPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_.Initialize();
        app_.OnException = [this](const std::string& message) { errors_.push_back(message); };
    }

    // Paints the window once more with the handler armed to throw.
    void RepaintThrowing(HWND wnd, FailingPaint& paint)
    {
        app_.ProcessMessages();
        ASSERT_TRUE(IsWindowVisible(wnd));
        paint.armed = true;
        InvalidateRect(wnd, nullptr, FALSE);
        UpdateWindow(wnd);
        paint.armed = false;
    }

    // The error went to the error box, and EndPaint ran: the paint's DC no longer
    // belongs to the window (a paint left open keeps it), and no WM_PAINT is pending.
    void ExpectPaintEnded(HWND wnd, const FailingPaint& paint)
    {
        EXPECT_EQ(errors_, std::vector<std::string>{"paint failed"});
        ASSERT_NE(paint.dc, nullptr) << "the handler was not called";
        EXPECT_EQ(WindowFromDC(paint.dc), nullptr) << "the paint's DC was not handed back";
        EXPECT_FALSE(GetUpdateRect(wnd, nullptr, FALSE));
    }

    fw::Application app_;
    std::vector<std::string> errors_;
};

TEST_F(ThrowingPaint, AFormsPaintThatThrowsStillEndsThePaint)
{
    FailingForm form;
    form.SetBounds(40, 40, 200, 120);
    form.SetShowActivates(false);
    form.Show();
    RepaintThrowing(form.Handle(), form.paint);
    ExpectPaintEnded(form.Handle(), form.paint);
}

TEST_F(ThrowingPaint, AGraphicControlsPaintThatThrowsStillEndsThePaint)
{
    fw::DialogForm host;
    host.SetBounds(40, 40, 240, 140);
    FailingControl control(host, fw::ControlArgs{10, 10, 100, 40});
    host.FinishCreate();
    host.SetShowActivates(false);
    host.Show();
    RepaintThrowing(control.Handle(), control.paint);
    ExpectPaintEnded(control.Handle(), control.paint);
}

TEST(ThrowingMenuItemDraw, TheDrawItemsDcGetsItsFontAndColoursBack)
{
    fw::PopupMenu menu;
    menu.SetOwnerDraw(true);
    fw::MenuItem& item = menu.Add("Exit1", "Exit");
    fw::MemoryDc dc(CreateCompatibleDC(nullptr));
    const HGDIOBJ fontBefore = GetCurrentObject(dc.Get(), OBJ_FONT);
    const COLORREF colourBefore = GetTextColor(dc.Get());
    HGDIOBJ fontInHandler = nullptr;
    item.OnAdvancedDrawItem = [&](fw::MenuItem&, HDC itemDc, const RECT&, fw::OwnerDrawState) {
        fontInHandler = GetCurrentObject(itemDc, OBJ_FONT);
        SetTextColor(itemDc, RGB(1, 2, 3));
        throw std::runtime_error("draw failed");
    };
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = item.Command();
    dis.hDC = dc.Get();
    dis.rcItem = {0, 0, 120, 19};
    SendMessageA(menu.OwnerWindow(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    ASSERT_EQ(fontInHandler, menu.Painter().MenuFont()) << "the item was not drawn in the menu font";
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_FONT), fontBefore);
    EXPECT_EQ(GetTextColor(dc.Get()), colourBefore);
}

} // namespace
