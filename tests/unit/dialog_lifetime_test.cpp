// The dialogs' globals, OptionForm and AboutForm, name a dialog only once it is fully built: a
// dialog whose construction fails leaves them null, so the next Option or About command opens a
// new dialog instead of using freed memory. This test program carries none of the about box's
// pictures, so building the about box fails at its first picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/frmAbout.h"
#include "forms/frmOption.h"
#include "framework/Application.h"
#include "framework/Exceptions.h"

namespace {

// The settings the dialog starts from cannot be read.
class FailingHost : public OptionHost {
public:
    explicit FailingHost(fw::Form* overlay) : overlay_(overlay) {}
    std::int32_t ReadIntSetting(const std::string& name) const override { throw fw::Exception("no setting " + name); }
    fw::Form* MainOverlay() const override { return overlay_; }
    fw::Form* SecondOverlay() const override { return nullptr; }

private:
    fw::Form* overlay_;
};

class NoShell : public ShellPort {
public:
    void OpenUrl(HWND, const std::string& url, int) override { ADD_FAILURE() << "opened " << url; }
};

class DialogLifetime : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_.Initialize();
        app_.OnException = [](const std::string& message) { ADD_FAILURE() << "error box: " << message; };
    }

    fw::Application app_;
    fw::Form owner_;
};

TEST_F(DialogLifetime, AnOptionsDialogThatFailsToBuildLeavesOptionFormNull)
{
    ASSERT_EQ(OptionForm, nullptr);
    EXPECT_THROW(std::make_unique<TOptionForm>(&owner_, std::make_unique<FailingHost>(&owner_)), fw::Exception);
    EXPECT_EQ(OptionForm, nullptr);
}

TEST_F(DialogLifetime, AnAboutBoxThatFailsToBuildLeavesAboutFormNull)
{
    ASSERT_EQ(AboutForm, nullptr);
    NoShell shell;
    EXPECT_THROW(std::make_unique<TAboutForm>(&owner_, shell), std::exception);
    EXPECT_EQ(AboutForm, nullptr);
}

} // namespace
