// The input of a check, read once as it comes. The report quotes some
// lines only at the end (those of the rows' order and sizes, known when
// the whole file is read), and reads them again by their offsets: a
// regular file is read there itself; input that is no regular file (a
// pipe, a terminal) is also written, as it is read, to an unlinked
// temporary file that stands in for it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

struct KeptInput {
    int from = -1;  // the input, not owned
    int kept = -1;  // the copy of what was read of it, or -1 for a regular file
    std::uint64_t kept_bytes = 0;  // bytes in the copy
    std::uint64_t taken = 0;       // bytes given by read_kept
};

// Starts reading from, an open descriptor at its start. False when the
// copy cannot be made (errno says why).
bool start_kept_input(KeptInput& input, int from);

// Reads up to count bytes from where the last call ended, as read(2) does:
// the number read, 0 at the end, -1 on an error (errno says why), a failed
// write of the copy included.
ssize_t read_kept(KeptInput& input, void* bytes, std::size_t count);

// The input's first count bytes (fewer if it is shorter), for a look at
// how it starts; what read_kept gives is not changed. -1 on an error.
ssize_t look_at_start(KeptInput& input, void* bytes, std::size_t count);

// The descriptor that holds the bytes read so far at their offsets.
int offsets_fd(const KeptInput& input);

// Closes the copy, if there is one.
void close_kept_input(KeptInput& input);
