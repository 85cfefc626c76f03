// Standard output of both programs: a text stream whose line ends are CR LF,
// and the one way a run ends.
#pragma once

#include <cstddef>

// Call first in main: a reader that goes away, or a file-size limit, turns
// into a write error (and so into a failed run) instead of killing the
// process mid-work.
void console_start();

// Write bytes to standard output, each LF as CR LF.
void out_bytes(const char* bytes, std::size_t count);

// Write a NUL-terminated byte string, each LF as CR LF.
void out_text(const char* text);

// printf-like output for the message tables: knows %s (raw bytes, any length),
// %d and %ld with an optional width, and %%.
void out_format(const char* format, ...);

enum class RunEnd { Success, Failure };

// Flush standard output and end the process: status 0 for a success whose
// output was all written, 1 otherwise.
[[noreturn]] void end_run(RunEnd end);
