// The line rules of every entry file: a line ends at CR LF, holds at most
// LONGEST_LINE bytes with its CR LF, and a Ctrl-Z ends the input (a line
// it cuts off is dropped without a word). find_line_end is the one
// statement of them: every reader of the files splits lines with it, and
// the vector kernels of the fast path are held to it.
#pragma once

#include <cstddef>

inline constexpr std::size_t LONGEST_LINE = 1023;  // bytes of a line, CR LF included
inline constexpr std::size_t LONGEST_LINE_TEXT = LONGEST_LINE - 2;  // the same without the CR LF
inline constexpr unsigned char END_OF_FILE_MARK = 0x1A;  // Ctrl-Z ends the input

struct LineEnd {
    enum class Kind {
        Line,     // a whole line of length bytes, its CR LF included
        Partial,  // no end within the bytes: more may complete the line
        TooLong,  // LONGEST_LINE bytes without a CR LF, and another byte after them
        EndMark,  // a Ctrl-Z at length, before the line ended: the input ends there
    };
    Kind kind = Kind::Partial;
    std::size_t length = 0;
};

// Where the line that starts at bytes ends, of the count bytes there are
// of it so far. Looks at no more than LONGEST_LINE + 1 of them.
LineEnd find_line_end(const char* bytes, std::size_t count);
