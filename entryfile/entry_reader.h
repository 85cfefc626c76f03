// Reads an entry file into CR LF terminated lines, as find_line_end
// (entry_line.h) splits them. A line is handed out as a view into the block
// it was read with, not as a copy: reader.line points at its first byte and
// stays valid until the next read_line(). Only a line that crosses the end
// of a block is assembled, by moving its first part in front of the next
// block, so that it too is contiguous.
//
// The line is NOT NUL-terminated: after Line it is reader.length bytes,
// after NoLineBreak and Overflow reader.fill bytes. Bytes are handed out as
// read, NUL bytes of the file included.
//
// A caller with a fast path of its own takes the whole lines of the block
// instead (whole_lines(), skip_lines()), and classifies them itself as it
// reads them (byte_classes.h).
//
// Test hook: ZELKO_READ_SIZE=N in the environment makes each read() ask
// for at most N bytes (so are block ends put anywhere).
#pragma once

#include <cstddef>

#include "entry_line.h"
#include "line_span.h"
#include "read_area.h"


enum class LineRead {
    Line,         // reader.line is one complete line of reader.length bytes, CR LF included
    End,          // end of file, or a Ctrl-Z
    ReadError,    // the file could not be read
    NoLineBreak,  // the file ends inside a line; reader.line holds its reader.fill bytes
    Overflow,     // the line is longer than LONGEST_LINE bytes; reader.line holds its first LONGEST_LINE
};

struct EntryReader {
    int fd = -1;

    // The current line (see the top of this file); not NUL-terminated.
    const char* line = nullptr;
    std::size_t fill = 0;    // after NoLineBreak and Overflow: the bytes of the line read
    std::size_t length = 0;  // after Line: the length including CR LF

    // The most one read() asks for, 1 to READ_BLOCK_SIZE: a test hook, so
    // that tests can put block ends anywhere. open_entry_file sets it to
    // READ_BLOCK_SIZE, or to ZELKO_READ_SIZE from the environment.
    std::size_t read_size = READ_BLOCK_SIZE;

    // Reads up to the next CR LF. After NoLineBreak and Overflow reading
    // cannot go on.
    LineRead read_line();

    // Forgets the current line; kept for the callers that empty the buffer
    // after each line. Reading does not depend on it.
    void reset();

    // Whole lines from the current position, for a fast path: up to the
    // last CR LF of the block within WHOLE_LINES_BYTES of the position;
    // size 0 if there is none.
    LineSpan whole_lines();

    // Moves the position on by bytes of the span whole_lines() returned,
    // which must end on a line end: those lines count as read.
    void skip_lines(std::size_t bytes);

    // Where the reader stands: offsets into the block (the carried part of
    // a line that crosses a block end lies before it, at negative offsets).
    long line_start = 0;         // the first byte of the line being read
    std::size_t position = 0;    // the next byte to look at
    std::size_t block_end = 0;   // bytes of the block; cut short at a Ctrl-Z
    std::size_t whole_end = 0;   // the end of the span whole_lines() handed out last
    bool ended = false;          // the block ends at a Ctrl-Z: nothing after it is read

    unsigned char* block() { return area.block(); }
    const unsigned char* block() const { return area.block(); }

    ReadArea area;
};

// Opens a file for reading in binary. False if it cannot be opened or is
// a directory (errno says why).
bool open_entry_file(EntryReader& reader, const char* path);

// Makes the reader fresh on fd, open for reading at its start, which it
// then owns (close_entry_file closes it). Reads the whole block at a time:
// the environment's read size is for open_entry_file alone.
void attach_entry_file(EntryReader& reader, int fd);
void close_entry_file(EntryReader& reader);
