// The whole of a source file, or of standard input, in memory.
#pragma once

#include <cstddef>

// The bytes of a source, in memory mapped for them alone, so that they
// leave the resident memory as soon as they are released.
struct SourceBytes {
    char* data = nullptr;
    std::size_t size = 0;
    std::size_t mapped = 0;  // bytes of the mapping; 0 for none
};

// Reads all of the file name ("-": standard input) into bytes, in the
// memory they hold if it has the room (so that the sources of a run touch
// the pages of the largest alone), else in memory mapped anew. Returns 0,
// or the errno of what failed; *opening says whether it was the open.
int read_whole_file(const char* name, SourceBytes& bytes, bool* opening);

// Gives back the memory of bytes; they hold nothing after.
void release_source(SourceBytes& bytes);
