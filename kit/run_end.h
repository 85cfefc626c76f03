// How a run of kmpdump, idxdump, zelkolookup or zelkocheck ends.
#pragma once

// Flushes standard output and chooses the exit status: status if every
// write reached it, else lost_status, with the one line "PROGRAM: cannot
// write standard output: REASON" on standard error. write_error is the
// errno of a write the program made to standard output without stdio
// that failed, 0 if none did. Call from main only, which returns the
// result; nothing else may end the run.
int finish_run(const char* program, int status, int lost_status, int write_error = 0);
