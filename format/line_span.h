// A run of whole lines, as a fast path takes them from the reader.
#pragma once

#include <cstddef>

// Whole lines of the current block: from the reader's position (a line
// start) up to the end of a CR LF. Lines in it may still be too long or
// malformed, and it may reach past a Ctrl-Z (which no well-formed line
// holds); that is for whoever takes them to check. The two bytes before its
// first line are a CR LF: the end of the line before, or one that stands
// for it before the first line of the file. The three bytes before the
// 64-byte word of its first byte (bytes - offset) and the 66 from the start
// of the word of its last byte can be read, for a kernel's words.
struct LineSpan {
    const char* bytes = nullptr;  // the first byte, at a line start
    std::size_t size = 0;         // 0, or up to just after a CR LF
    unsigned offset = 0;          // where bytes lies in its word of the block (0 to 63)
};
