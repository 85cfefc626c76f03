// Replaces an output file as a whole, so that a reader sees either the old
// file or the complete new one, never a part.
#pragma once

#include <cstddef>

#include "held_signals.h"
#include "output_path.h"

enum class ReplaceResult {
    Replaced,
    CannotCreate,  // the target may not be replaced, or no temporary file could be made beside it
    CannotWrite,   // writing, closing or renaming failed; nothing changed
};

// Writes the bytes to a new file beside the file that target names (through
// any symbolic links, which stay), with that file's mode and group, or the
// mode a newly created file gets, then renames it over that file. A file
// this process may not write is not replaced. On failure, and when a signal
// ends the process meanwhile, the file is left as it was and the temporary
// file is removed.
ReplaceResult replace_file(const char* target, const unsigned char* bytes, std::size_t size);

// A file replaced by pieces, as they are made, instead of from bytes held
// whole: the same temporary file beside it, renamed over it at the end.
struct ReplacingFile {
    OutputPath path;
    char temporary[OUTPUT_PATH_ROOM] = {};
    int fd = -1;     // the temporary file; -1 when there is none
    int error = 0;   // the errno of the first write that failed; 0 for none
};

// Finds the file that target names, as replace_file does, and creates
// the temporary file beside it, with that file's mode, group and owner.
// Returns Replaced when the file may take its pieces, else CannotCreate
// with nothing left. The caller holds the ending signals
// (hold_ending_signals) from before this until the file is finished.
ReplaceResult begin_replacing(const char* target, ReplacingFile* file);

// Appends the size bytes to the temporary file of file (begun). A write
// that fails is kept in file->error, and later ones do nothing.
void write_replacing(ReplacingFile* file, const void* bytes, std::size_t size);

// Syncs and closes the temporary file of file (begun), leaving it for
// finish_replacing to rename: so that of two files renamed in turn, both
// are whole on disk before either is. False, with the errno in
// file->error, if a write, the sync or the close failed.
bool complete_replacing(ReplacingFile* file);

// Ends the replacement begun (and perhaps completed) in file: with keep,
// and if every write took, syncs the temporary file (unless completed)
// and renames it over the target, unless an
// ending signal is waiting in held (Replaced, or CannotWrite with errno
// set and the old file as it was); without keep, removes the temporary
// file (CannotWrite). Nothing of file is left open after.
ReplaceResult finish_replacing(ReplacingFile* file, const HeldSignals& held, bool keep);
