// The signal settings that every program but dicrows and padgen starts
// with; those two, which write files of their own, set theirs with
// ignore_write_signals (system_io.h).
#pragma once

// Call first in main. A reader of standard output that goes away ends the
// program quietly by SIGPIPE, as it ends any other filter; a file-size
// limit that cuts standard output becomes a write error that the run reports.
void set_program_signals();
