#include "framework/TrayRegistration.h"

namespace fw {

bool TrayRegistration::Add()
{
    attempts_ = 0;
    maybeThere_ = false;
    return Attempt();
}

bool TrayRegistration::Retry() { return state_ == State::Retrying && Attempt(); }

bool TrayRegistration::Attempt()
{
    ++attempts_;
    const TrayAnswer answer = shell_.Notify(TrayCommand::Add);
    if (answer == TrayAnswer::Done) {
        state_ = State::Added;
        return false;
    }
    if (answer == TrayAnswer::TimedOut)
        maybeThere_ = true;
    // A shell that was only slow has the icon now: adding it again fails, modifying it works.
    if (shell_.Notify(TrayCommand::Modify) == TrayAnswer::Done) {
        state_ = State::Added;
        return false;
    }
    state_ = attempts_ < kMaxAttempts ? State::Retrying : State::Removed;
    return state_ == State::Retrying;
}

void TrayRegistration::Remove()
{
    if (state_ == State::Added || maybeThere_)
        shell_.Notify(TrayCommand::Delete);
    state_ = State::Removed;
    maybeThere_ = false;
}

void TrayRegistration::Changed()
{
    if (state_ == State::Added)
        shell_.Notify(TrayCommand::Modify);
}

} // namespace fw
