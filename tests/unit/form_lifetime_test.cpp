// An event handler may destroy the object that fired it, form and controls with it: the window
// procedure that fired the event must not touch the object afterwards. The objects here are
// never given back to the heap: their delete fills them with a poison, so that a member read
// after the handler returned finds garbage (a crash at the first virtual call through it)
// instead of the old values, and the test counts the destructions.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "controls/SURLLabel.h"
#include "framework/Application.h"
#include "framework/DialogForm.h"
#include "framework/Form.h"

namespace {

std::vector<void*> gQuarantine;
int gDestroyed = 0;
int gOpened = 0;

// A link's address opened after its dialog was destroyed would be a member read from the poison.
class CountingShell : public ShellPort {
public:
    void OpenUrl(HWND, const std::string&, int) override { ++gOpened; }
};
CountingShell gShell;

template <class Base>
class Poisoned : public Base {
public:
    ~Poisoned() override { ++gDestroyed; }
    // Not inlined: the optimiser would otherwise see ::operator new's memory reach a delete that
    // keeps it (freed in TearDown) and call the pair mismatched.
    [[gnu::noinline]] static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* p, std::size_t size)
    {
        std::memset(p, 0xDD, size);
        gQuarantine.push_back(p);
    }
};

class SizedDialog : public fw::DialogForm {
public:
    SizedDialog() { SetBounds(60, 60, 200, 100); }
};

// The label, a link, is a member, so that it lies in the dialog's poisoned memory too.
class LabelDialog : public SizedDialog {
public:
    LabelDialog()
    {
        label.SetCaption("Label");
        label.SetURL("http://kestu-utility.example/");
        label.SetShell(gShell);
        FinishCreate();
    }
    TSURLLabel label{*this, fw::ControlArgs{10, 10, 80, 20}};
};

using PoisonedForm = Poisoned<fw::Form>;
using PoisonedDialog = Poisoned<LabelDialog>;

void Press(HWND wnd, UINT down, UINT up)
{
    SendMessageA(wnd, down, MK_LBUTTON, MAKELPARAM(5, 5));
    if (up)
        SendMessageA(wnd, up, 0, MAKELPARAM(5, 5));
}

// Hooks a handler that destroys the form on one event, then sends the messages that fire it.
struct Path {
    const char* Name;
    bool Dialog;
    std::function<void(fw::Form& form, LabelDialog* dialog, std::function<void()> destroy)> Arm;
    std::function<void(HWND form, HWND label)> Fire;
};

const Path kPaths[] = {
    {"FormClick", false, [](fw::Form& f, LabelDialog*, std::function<void()> d) { f.OnClick = d; },
     [](HWND form, HWND) { Press(form, WM_LBUTTONDOWN, WM_LBUTTONUP); }},
    {"FormDblClick", false, [](fw::Form& f, LabelDialog*, std::function<void()> d) { f.OnDblClick = d; },
     [](HWND form, HWND) { Press(form, WM_LBUTTONDBLCLK, 0); }},
    {"FormActivate", false, [](fw::Form& f, LabelDialog*, std::function<void()> d) { f.OnActivate = d; },
     [](HWND form, HWND) { SendMessageA(form, WM_ACTIVATE, WA_ACTIVE, 0); }},
    {"DialogActivate", true, [](fw::Form& f, LabelDialog*, std::function<void()> d) { f.OnActivate = d; },
     [](HWND form, HWND) { SendMessageA(form, WM_ACTIVATE, WA_ACTIVE, 0); }},
    {"LabelClick", true, [](fw::Form&, LabelDialog* l, std::function<void()> d) { l->label.OnClick = d; },
     [](HWND, HWND label) { Press(label, WM_LBUTTONDOWN, WM_LBUTTONUP); }},
    {"LabelDblClick", true, [](fw::Form&, LabelDialog* l, std::function<void()> d) { l->label.OnDblClick = d; },
     [](HWND, HWND label) { Press(label, WM_LBUTTONDBLCLK, 0); }},
    {"LabelMouseEnter", true,
     [](fw::Form&, LabelDialog* l, std::function<void()> d) { l->label.OnMouseEnter = [d](fw::Control&) { d(); }; },
     [](HWND, HWND label) { SendMessageA(label, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)); }},
};

class FormLifetime : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override
    {
        // A cursor left over the form by an earlier test would enter the label before
        // the handler is hooked, and the sent move would then enter nothing.
        SetCursorPos(0, 0);
        app_.Initialize();
        app_.OnException = [](const std::string& message) { ADD_FAILURE() << "error box: " << message; };
        gDestroyed = 0;
        gOpened = 0;
    }
    void TearDown() override
    {
        for (void* p : gQuarantine)
            ::operator delete(p);
        gQuarantine.clear();
    }

    fw::Application app_;
};

TEST_P(FormLifetime, AHandlerThatDestroysItsFormIsSurvived)
{
    const Path& path = GetParam();
    PoisonedDialog* dialog = path.Dialog ? new PoisonedDialog : nullptr;
    fw::Form* form = dialog ? static_cast<fw::Form*>(dialog) : new PoisonedForm;
    form->SetBounds(60, 60, 200, 100);
    form->Show();
    app_.ProcessMessages();
    const HWND formWnd = form->Handle();
    const HWND labelWnd = dialog ? dialog->label.Handle() : nullptr;

    int handled = 0;
    path.Arm(*form, dialog, [form, &handled] {
        ++handled;
        delete form;
    });
    path.Fire(formWnd, labelWnd);
    app_.ProcessMessages();

    EXPECT_EQ(handled, 1);
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(gOpened, 0) << "the link opened its address after its dialog was gone";
    EXPECT_FALSE(IsWindow(formWnd));
    if (labelWnd) {
        EXPECT_FALSE(IsWindow(labelWnd));
    }
}

INSTANTIATE_TEST_SUITE_P(Events, FormLifetime, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<Path>& path) { return std::string(path.param.Name); });

} // namespace
