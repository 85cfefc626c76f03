// Splits an entry file into lines the way dicrows and padgen read it: a
// line ends at CR LF, holds at most 1023 bytes with its CR LF, and a Ctrl-Z
// ends the input. Unlike the programs' reader it goes on after a line that
// is too long, and it can switch to splitting at LF alone, so that a whole
// file can be checked in one pass.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kept_input.h"
#include "line_span.h"
#include "read_area.h"

enum class Piece {
    Line,         // a complete line: line holds length bytes, CR LF included
    End,          // end of file or a Ctrl-Z
    ReadError,    // the file could not be read (errno says why)
    NoLineBreak,  // the file ends inside a line: line holds its length bytes
    Overflow,     // a line longer than the limit: line holds its first length bytes
};

struct LineSource {
    KeptInput input;  // the file, read once

    // The current piece. After Line, length counts the CR LF; in LF mode the
    // LF (and a CR before it) is replaced by a CR LF, so that every line
    // meets the rules in the shape they expect. The bytes stay valid until
    // the next call of next_piece; they need not be NUL-terminated.
    const char* line = nullptr;
    std::size_t length = 0;
    long line_number = 0;  // the line of the file where the piece starts, from 1
                           // (a line counted as an editor counts it, at every LF)

    // LFs in the piece that have no CR before them, where lines end for an
    // editor but not for the programs (CR LF mode only).
    long bare_lfs = 0;
    long first_bare_lf = -1;  // index in line, or -1
    long last_bare_lf = -1;

    bool lf_mode = false;  // lines end at any LF
    bool lone_lf = false;  // the piece is a line that split_at_bare_lf cut at an LF, in CR LF mode
    bool bom = false;      // the file started with a UTF-8 byte order mark, which was left out

    // After End: the input ended at a Ctrl-Z; line then holds the bytes of
    // the unfinished line before it (length of them), which are not read.
    bool ctrl_z = false;
    bool after_ctrl_z = false;  // some byte follows the Ctrl-Z

    // The bytes of the file taken so far, and where the current piece starts.
    std::uint64_t consumed = 0;
    std::uint64_t piece_start = 0;

    // Internals.
    long next_line_number = 1;
    bool overflow_complete = false;  // the Overflow line has ended already
    bool started = false;            // the first block has been read
    // The block; a line that crosses its end is assembled, not carried.
    ReadArea area;
    unsigned char* const block = area.block();
    std::size_t block_at = 0;
    std::size_t block_end = 0;
    unsigned char replay[LONGEST_LINE + 1];  // bytes given back, read before the block
    std::size_t replay_at = 0;
    std::size_t replay_end = 0;
    char assembled[LONGEST_LINE + 3];  // a line that is not one run of the block
    std::size_t fill = 0;
};

// Whole lines of the block from the next piece on, for the fast path (as
// EntryReader::whole_lines gives them): size 0 unless the source is in
// CR LF mode with nothing given back or assembled, and the next line
// starts in the block after a CR LF.
LineSpan whole_lines(LineSource& source);

// Takes lines (bytes of them) of the span whole_lines returned, which must
// end on a line end and hold no LF but those of their CR LFs, as read.
void skip_whole_lines(LineSource& source, std::size_t bytes, long lines);

// Starts reading the open file fd from its beginning; false when its copy
// cannot be made (errno says why). end_lines closes the copy.
bool start_lines(LineSource& source, int fd);
void end_lines(LineSource& source);

// The next piece of the file.
Piece next_piece(LineSource& source);

// What skip_overlong passed over.
struct Skipped {
    std::size_t text_length = 0;  // the whole line's bytes before its line end
    bool bare_lf = false;         // it ended at an LF without a CR (CR LF mode)
};

// After Overflow: passes over the rest of the line, up to and including
// the next LF, so that the next piece is the next line.
Skipped skip_overlong(LineSource& source);

// A piece that the programs read as one line but that holds an LF without
// a CR: from here on lines end at every LF, or, for one lone line (lone),
// at that LF only, and the lines after it at CR LF again. The current
// piece is cut at its first such LF (the caller guarantees first_bare_lf
// >= 0, in CR LF mode) and becomes a Line (or an Overflow that has ended,
// if what is left is too long); the bytes after the cut are read again as
// the next lines.
Piece split_at_bare_lf(LineSource& source, bool lone = false);
