#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "framework/TrayIcon.h"

namespace {
// Not ready for the first adds, as the shell at log-on.
class LateShell : public fw::TrayPort {
public:
    int failingAdds = 2;
    std::string log;

    fw::TrayAnswer Notify(fw::TrayCommand command) override
    {
        log += command == fw::TrayCommand::Add ? 'A' : command == fw::TrayCommand::Modify ? 'M' : 'D';
        if (command == fw::TrayCommand::Add && adds_++ >= failingAdds)
            there_ = true;
        else if (command == fw::TrayCommand::Delete)
            there_ = false;
        return there_ ? fw::TrayAnswer::Done : fw::TrayAnswer::Failed;
    }

private:
    int adds_ = 0;
    bool there_ = false;
};

void PumpFor(DWORD ms, const fw::TrayIcon& icon, bool untilAdded)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms && !(untilAdded && icon.Added())) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
}
} // namespace

TEST(TrayIcon, AShellThatIsNotReadyGetsTheIconFromTheRetryTimerWithoutBlocking)
{
    LateShell shell;
    fw::TrayIcon icon(shell);
    const DWORD start = GetTickCount();
    icon.SetActive(true);
    // One add and the modify that checks for an icon already there, nothing more: an
    // add that waited for the shell would have tried again before returning. (No clock
    // bound here: the first window of a test process can take a second under load.)
    EXPECT_FALSE(icon.Added());
    EXPECT_EQ(shell.log, "AM") << "the add waited instead of retrying on a timer";

    PumpFor(10000, icon, true);
    EXPECT_TRUE(icon.Added());
    EXPECT_EQ(shell.log, "AMAMA");
    const DWORD took = GetTickCount() - start;
    EXPECT_GE(took, 1800u);
    EXPECT_LT(took, 6000u);

    // Once in, the timer stops.
    PumpFor(1500, icon, false);
    EXPECT_EQ(shell.log, "AMAMA");
    icon.SetActive(false);
    EXPECT_EQ(shell.log, "AMAMAD");
}

TEST(TrayIcon, SwitchedOffWhileRetryingItAsksTheShellNothingMore)
{
    LateShell shell;
    shell.failingAdds = 1000;
    fw::TrayIcon icon(shell);
    icon.SetActive(true);
    PumpFor(1300, icon, false);
    EXPECT_EQ(shell.log, "AMAM");
    icon.SetActive(false);
    PumpFor(1500, icon, false);
    EXPECT_EQ(shell.log, "AMAM");
}
