// The pass over a dictionary that every reader of one takes: lines from
// the reader, the fast path over the runs of lines it can prove, the judge
// of each other line, and the row tracker. A step returns what it found;
// the caller decides whether to go on, and says what it means.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dictionary_line.h"
#include "entry_reader.h"
#include "row_tracker.h"

struct DictionaryPass {
    EntryReader reader;
    RowTracker tracker;
    std::int64_t offset = 0;  // the bytes of the lines taken: where the next one starts
    long lines = 0;           // the lines taken
    bool fast = true;         // try the fast path first
    bool proof_stopped = false;  // the last step was a run of proven lines
};

struct DictionaryStep {
    enum class Kind {
        Taken,        // lines were taken into the rows (row says what the tracker did)
        Refused,      // the line was refused: by the reader (read), or by the judge (judged)
        RowGoesBack,  // the line's row lies before the current one; it was not taken
        RowTooLarge,  // the line was taken, and the row it closed is too large (row)
        End,          // the end of the input
        ReadError,    // the file could not be read
    };
    Kind kind = Kind::End;
    // Taken, RowTooLarge: the bytes of the lines taken, as they lie in the
    // reader's block, and how many lines they are. Refused, RowGoesBack:
    // the line, of size bytes (for a refusal by the reader, the bytes read of it).
    const char* bytes = nullptr;
    std::size_t size = 0;
    long lines = 0;
    LineRead read = LineRead::Line;  // Refused: Line if the judge refused it
    DictionaryLine judged;           // the judge's verdict on a line of the reference path
    RowStep row;                     // Taken, RowTooLarge, RowGoesBack: the tracker's step
    bool proven = false;             // Taken: by the fast path
};

// Opens the dictionary at path and makes the pass fresh. False if it
// cannot be opened (errno says why). The fast path is on unless
// ZELKO_FAST_PATH=off in the environment: a test hook, so that the
// whole-program comparison can run both ways and expect the same bytes.
bool start_dictionary_pass(DictionaryPass& pass, const char* path);

// Makes the pass fresh on fd, open for reading at its start, which the
// pass then owns (finish_dictionary_pass closes it). The fast path is on
// and the environment is not read: for the library, which has no test
// hooks.
void start_dictionary_pass_on(DictionaryPass& pass, int fd);

// The next step. After End, ReadError, or a refusal by the reader
// (NoLineBreak, Overflow), the pass cannot go on; after any other step
// it can.
DictionaryStep dictionary_step(DictionaryPass& pass);

// At the end of the input: closes the last row at the total length of the
// lines taken, and closes the file.
RowStep finish_dictionary_pass(DictionaryPass& pass);
