#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/TrayRegistration.h"

using fw::TrayAnswer;
using fw::TrayCommand;
using fw::TrayRegistration;

namespace {
// A shell that answers as Windows does at log-on: adds fail (or time out) while the
// notification area is not ready; a modify succeeds exactly when the icon is there.
class FakeShell : public fw::TrayPort {
public:
    int failingAdds = 0;     // the first adds that fail
    bool timesOut = false;   // they time out instead (the icon arrives all the same)
    bool modifyBusy = false; // a modify right after a time-out times out too
    bool there = false;
    std::string log;

    TrayAnswer Notify(TrayCommand command) override
    {
        switch (command) {
        case TrayCommand::Add:
            log += 'A';
            if (adds_++ < failingAdds) {
                if (!timesOut)
                    return TrayAnswer::Failed;
                there = true;
                busy_ = modifyBusy;
                return TrayAnswer::TimedOut;
            }
            if (there)
                return TrayAnswer::Failed; // already there: the shell refuses a second one
            there = true;
            return TrayAnswer::Done;
        case TrayCommand::Modify:
            log += 'M';
            if (busy_) {
                busy_ = false;
                return TrayAnswer::TimedOut;
            }
            return there ? TrayAnswer::Done : TrayAnswer::Failed;
        case TrayCommand::Delete:
            log += 'D';
            if (!there)
                return TrayAnswer::Failed;
            there = false;
            return TrayAnswer::Done;
        }
        return TrayAnswer::Failed;
    }

private:
    int adds_ = 0;
    bool busy_ = false;
};

// Adds, then lets the timer tick while the registration asks for it (at most `ticks`).
int AddAndTick(TrayRegistration& registration, int ticks)
{
    int ticked = 0;
    bool timer = registration.Add();
    while (timer && ticked < ticks) {
        ++ticked;
        timer = registration.Retry();
    }
    return ticked;
}
} // namespace

TEST(TrayRegistration, AddsUntilTheShellTakesTheIcon)
{
    const struct {
        const char* what;
        int failingAdds;
        bool timesOut;
        bool modifyBusy;
        int ticks;         // timer ticks until the icon is in
        const char* calls; // to the shell, in order
    } cases[] = {
        {"a ready shell takes the first add", 0, false, false, 0, "A"},
        {"not ready for the first three adds", 3, false, false, 3, "AMAMAMA"},
        {"an add that times out but arrives: the modify finds it", 1, true, false, 0, "AM"},
        {"time-out, and the modify too: the next tick finds it", 1, true, true, 1, "AMAM"},
        {"ready on the last of the two minutes", TrayRegistration::kMaxAttempts - 1, false, false,
         TrayRegistration::kMaxAttempts - 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeShell shell;
        shell.failingAdds = c.failingAdds;
        shell.timesOut = c.timesOut;
        shell.modifyBusy = c.modifyBusy;
        TrayRegistration registration(shell);
        EXPECT_EQ(AddAndTick(registration, 1000), c.ticks);
        EXPECT_TRUE(registration.Added());
        EXPECT_FALSE(registration.Retrying());
        EXPECT_TRUE(shell.there);
        if (c.calls) {
            EXPECT_EQ(shell.log, c.calls);
        }
        // Once in, further ticks ask nothing.
        const std::string before = shell.log;
        EXPECT_FALSE(registration.Retry());
        EXPECT_EQ(shell.log, before);
        registration.Remove();
        EXPECT_EQ(shell.log, before + "D");
        EXPECT_FALSE(shell.there);
    }
}

TEST(TrayRegistration, GivesUpAfterTwoMinutesAndDeletesOnlyAnIconThatMayBeThere)
{
    for (const bool timesOut : {false, true}) {
        SCOPED_TRACE(timesOut ? "every add timed out" : "every add failed");
        FakeShell shell;
        shell.failingAdds = 1000;
        shell.timesOut = timesOut;
        shell.modifyBusy = timesOut;
        TrayRegistration registration(shell);
        EXPECT_EQ(AddAndTick(registration, 1000), TrayRegistration::kMaxAttempts - 1);
        EXPECT_EQ(registration.Attempts(), TrayRegistration::kMaxAttempts);
        EXPECT_FALSE(registration.Retrying());
        const std::string before = shell.log;
        EXPECT_FALSE(registration.Retry());
        EXPECT_EQ(shell.log, before);
        if (!timesOut) {
            EXPECT_FALSE(registration.Added());
            registration.Remove();
            EXPECT_EQ(shell.log, before) << "deleted an icon that never came";
        } else {
            registration.Remove();
            EXPECT_EQ(shell.log, before + "D") << "a timed-out add may have left the icon";
        }
    }
}

TEST(TrayRegistration, RemovingStopsTheRetriesAndAddingAgainStartsAfresh)
{
    FakeShell shell;
    shell.failingAdds = TrayRegistration::kMaxAttempts + 2;
    TrayRegistration registration(shell);
    EXPECT_TRUE(registration.Add());
    EXPECT_TRUE(registration.Retry());
    registration.Remove();
    EXPECT_EQ(shell.log, "AMAM");
    EXPECT_FALSE(registration.Retry());
    EXPECT_EQ(shell.log, "AMAM");

    // As after "TaskbarCreated": a new add gets its full two minutes again.
    EXPECT_EQ(AddAndTick(registration, 1000), TrayRegistration::kMaxAttempts - 1);
    EXPECT_FALSE(registration.Retrying());
}

TEST(TrayRegistration, ChangesReachTheShellOnlyOnceTheIconIsIn)
{
    FakeShell shell;
    shell.failingAdds = 1;
    TrayRegistration registration(shell);
    EXPECT_TRUE(registration.Add());
    registration.Changed();
    EXPECT_EQ(shell.log, "AM");
    EXPECT_FALSE(registration.Retry());
    registration.Changed();
    EXPECT_EQ(shell.log, "AMAM");
}
