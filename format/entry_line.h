// The line rules of every entry file: a line ends at CR LF, holds at most
// LONGEST_LINE bytes with its CR LF, and a Ctrl-Z ends the input (a line
// it cuts off is dropped without a word).
#pragma once

#include <cstddef>

inline constexpr std::size_t LONGEST_LINE = 1023;       // bytes of a line, CR LF included
inline constexpr std::size_t LONGEST_LINE_TEXT = LONGEST_LINE - 2;  // the same without the CR LF
inline constexpr unsigned char END_OF_FILE_MARK = 0x1A;  // Ctrl-Z ends the input
