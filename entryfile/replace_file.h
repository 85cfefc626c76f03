// Replaces an output file as a whole, so that a reader sees either the old
// file or the complete new one, never a part.
#pragma once

#include <cstddef>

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
