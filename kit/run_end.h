// How a run of every program but dicrows and padgen ends.
#pragma once

// Writes out what stdio holds for standard output, as before a line on
// standard error that must follow it. A failure is kept with its reason
// for finish_run, which reports it.
void flush_standard_output();

// Flushes standard output and chooses the exit status: status if every
// write reached it, else the worse (the greater) of status and
// lost_status, with the one line "PROGRAM: cannot write standard output:
// REASON" on standard error. write_error is the errno of a failed write
// that the program made to standard output without stdio, 0 if none
// failed. Call from main only, which returns the result; nothing else may
// end the run.
int finish_run(const char* program, int status, int lost_status, int write_error = 0);
