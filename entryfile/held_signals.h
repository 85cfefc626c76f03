// The signals that end a process from a terminal or a supervisor (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT), held back while a temporary file exists, so
// that the process never ends with one left behind.
#pragma once

#include <signal.h>

struct HeldSignals {
    sigset_t before;  // the signal mask from before they were held
};

// Blocks the four signals. The caller must release them on every path.
void hold_ending_signals(HeldSignals* held);

// True if one of the four came in while held and ends the process once
// released: its action is the default one and the caller had not blocked it
// already. An ignored or handled signal lets the work go on.
bool ending_signal_waiting(const HeldSignals& held);

// Restores the mask from before they were held: a signal that came in
// meanwhile is delivered now.
void release_ending_signals(const HeldSignals& held);
