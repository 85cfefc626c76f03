// A dictionary of this project's format made again as zelkodic makes it
// from that one source: the entries of one reading joined, a repeated word
// once, the rows in their order, an entry too long for one line split.
// The one door to zelkodic's engine for a program that mends a dictionary
// in place (the language server's formatting).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class RemakeVerdict {
    Made,       // bytes hold the dictionary zelkodic would write
    NotTaken,   // a line is no entry line that zelkodic can take (line says which)
    RowOver,    // row holds more than its limit: zelkodic would write nothing
};

struct Remade {
    RemakeVerdict verdict = RemakeVerdict::NotTaken;
    std::string bytes;           // Made: Shift-JIS, CR LF
    long line = 0;               // NotTaken: the first line refused, from 1
    int row = -1;                // RowOver: the first row over its limit
    std::int64_t row_bytes = 0;  // RowOver: what it would hold
};

// Makes again the size bytes of a dictionary (Shift-JIS, CR LF). Every
// line must be an entry line: a blank one is refused as zelkodic's
// reading of the file would pass over it, and the mend would drop it.
Remade remake_dictionary(const char* bytes, std::size_t size);
