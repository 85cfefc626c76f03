// One line of a decoded source (UTF-8, its line end taken off) cut into
// its reading and its words, as its format writes them. Nothing is checked
// here but the shape of the line.
#pragma once

#include <cstddef>
#include <vector>

#include "source_kind.h"

// Bytes of the line: from at, size of them.
struct Piece {
    std::size_t at = 0;
    std::size_t size = 0;
};

struct SourceLine {
    enum class Kind {
        Blank,      // empty, or a comment: nothing to take
        Entry,      // a reading and its words
        Malformed,  // no entry of the format; why says what is missing, at column `at`
    };
    Kind kind = Kind::Blank;
    const char* why = "";
    std::size_t at = 0;        // Malformed: the byte where the shape breaks
    Piece reading;
    std::vector<Piece> words;  // in the line's order; an empty word has size 0
    int computed = 0;          // SKK: computed candidates left out
    int annotations = 0;       // SKK: annotations cut off
    int okuri_blocks = 0;      // SKK: okuri blocks ("[...]") left out
};

// Cuts the line of length bytes in format into *cut (whose words are
// replaced).
void cut_source_line(SourceFormat format, const char* line, std::size_t length, SourceLine* cut);
