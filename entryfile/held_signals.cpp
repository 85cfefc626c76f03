/*
 * Holds back four signals around a piece of work; the mask saved by the hold call serves both the
 * check for a waiting signal and the release.
 */
#include "held_signals.h"

static constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void hold_ending_signals(HeldSignals* held)
{
    sigset_t ending;
    sigemptyset(&ending);
    for (int number : ENDING_SIGNALS)
        sigaddset(&ending, number);
    sigprocmask(SIG_BLOCK, &ending, &held->before);
}

bool ending_signal_waiting(const HeldSignals& held)
{
    sigset_t pending;
    if (sigpending(&pending) != 0)
        return false;
    for (int number : ENDING_SIGNALS) {
        struct sigaction action;
        // A signal the caller had blocked itself stays pending after the release, so it does not
        // count.
        if (sigismember(&pending, number) == 1 && sigismember(&held.before, number) == 0 &&
            sigaction(number, nullptr, &action) == 0 && action.sa_handler == SIG_DFL)
            return true;
    }
    return false;
}

void release_ending_signals(const HeldSignals& held)
{
    // Setting the whole old mask, not unblocking the four, keeps the caller's own blocks.
    sigprocmask(SIG_SETMASK, &held.before, nullptr);
}
