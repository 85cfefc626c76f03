// The system calls that every program makes, each wrapped once: reads and
// writes retried on EINTR, an open that accepts only what can be read as a
// file, and the signal settings that dicrows and padgen start with.
#pragma once

#include <cstddef>
#include <sys/types.h>

// One read(2), retried while a signal interrupts it: the bytes read, 0 at
// the end of the file, -1 on an error (errno says which).
ssize_t read_some(int fd, void* bytes, std::size_t count);

// Reads until count bytes are in or the file ends: the bytes read, or -1.
ssize_t read_fully(int fd, void* bytes, std::size_t count);

// The same from offset on, with pread(2): the file position is left as it
// is, so readers of one descriptor need not take turns.
ssize_t read_fully_at(int fd, void* bytes, std::size_t count, off_t offset);

// Writes all count bytes, retrying short and interrupted writes. False on
// an error (errno says which).
bool write_all(int fd, const void* bytes, std::size_t count);

// Opens path read-only. A directory opens on Linux but is no input file,
// so it is refused with EISDIR. Returns the descriptor, or -1 with errno set.
int open_regular_file(const char* path);

// Call first in main: a reader of standard output that goes away, or a
// file-size limit, then turns into a failed write that the run reports,
// instead of a signal that kills the process mid-work.
void ignore_write_signals();
