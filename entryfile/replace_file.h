// Replaces an output file as a whole, so that a reader sees either the old
// file or the complete new one, never a part.
#pragma once

#include <cstddef>

enum class ReplaceResult {
    Replaced,
    CannotCreate,  // no temporary file could be made beside the target
    CannotWrite,   // writing, closing or renaming failed; nothing changed
};

// Writes the bytes to a new file in the target's directory, with the mode a
// newly created file gets, then renames it over the target. On failure the
// target is left as it was and the temporary file is removed.
ReplaceResult replace_file(const char* target, const unsigned char* bytes, std::size_t size);
