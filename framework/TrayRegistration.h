#pragma once
// Whether our icon is in the notification area, and what to ask the shell next.
// When the program starts with the user's session the shell may not be ready:
// an add then fails, or times out although the icon may have arrived after all.
// A failed add is checked with a modify, which succeeds only for an icon that is
// there, and is otherwise tried again on a timer, every second for two minutes.
// An add that timed out counts as possibly done: the icon is deleted at the end.
namespace fw {

enum class TrayCommand { Add, Modify, Delete };
enum class TrayAnswer { Done, Failed, TimedOut };

// The shell's notification area, as the registration needs it.
class TrayPort {
public:
    virtual ~TrayPort() = default;
    virtual TrayAnswer Notify(TrayCommand command) = 0;
};

class TrayRegistration {
public:
    static constexpr unsigned kRetryMs = 1000;
    static constexpr int kMaxAttempts = 120;

    explicit TrayRegistration(TrayPort& shell) : shell_(shell) {}

    // Add and Retry (the timer's tick) return whether the retry timer is to run.
    bool Add();
    bool Retry();
    void Remove();
    // The icon or its tip changed.
    void Changed();

    bool Added() const { return state_ == State::Added; }
    bool Retrying() const { return state_ == State::Retrying; }
    int Attempts() const { return attempts_; }

private:
    enum class State { Removed, Retrying, Added };
    bool Attempt();

    TrayPort& shell_;
    State state_ = State::Removed;
    int attempts_ = 0;
    bool maybeThere_ = false;
};

} // namespace fw
