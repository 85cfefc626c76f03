// One line of a decoded source (UTF-8, its line end taken off) cut into
// its reading and its words, as its format writes them. Nothing is checked
// here but the shape of the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "entry_line.h"
#include "source_kind.h"

// Bytes of the line: from at, size of them.
struct ByteRange {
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
    ByteRange reading;
    std::vector<ByteRange> words;  // in the line's order; an empty word has size 0
    int computed = 0;          // SKK: computed candidates left out
    int annotations = 0;       // SKK: annotations cut off
    int okuri_blocks = 0;      // SKK: okuri blocks ("[...]") left out
};

// Cuts the line of length bytes in format into *cut (whose words are
// replaced).
void cut_source_line(SourceFormat format, const char* line, std::size_t length, SourceLine* cut);

// The bytes a reading and a word may never hold: those the syntax rules
// name (':', ';', '/', a TAB), and those that end a line or the input or
// hide the rest of a line from its readers (CR, LF, Ctrl-Z, NUL). All lie
// below 0x40, where no byte of a double-byte code does.
struct ForbiddenBytes {
    bool marked[256] = {};
    constexpr ForbiddenBytes()
    {
        for (unsigned char byte : {':', ';', '/', '\t', '\0', '\r', '\n'})
            marked[byte] = true;
        marked[END_OF_FILE_MARK] = true;
    }
};
inline constexpr ForbiddenBytes FORBIDDEN_BYTES;

// An SKK line in Shift-JIS cut by cut_skk_checked.
struct CheckedSkkLine {
    ByteRange reading;
    int computed = 0;
    int annotations = 0;
    int okuri_blocks = 0;
};

enum class SkkLineCheck {
    Blank,     // nothing to take, as cut_source_line says
    Taken,     // cut, and nothing in it for take_line to say
    Declined,  // anything else: left to cut_source_line and take_line
};

// Cuts the SKK line of length bytes in Shift-JIS (its line end taken
// off), as cut_source_line cuts it, by a walk of its bytes below 0x40
// alone (in Shift-JIS never part of a double-byte code), whose places low
// lists in order (low_count of them; any at length or after are passed
// over). Taken only if the line is an entry whose reading holds no
// forbidden byte and whose every word kept is not empty, holds no
// forbidden byte and fits a line with the reading: then its reading and
// counts are in *cut, and the words kept are appended to words (which is
// left as it was otherwise).
SkkLineCheck cut_skk_checked(const char* line, std::size_t length, const std::uint32_t* low, std::size_t low_count,
                             CheckedSkkLine* cut, std::vector<ByteRange>& words);
