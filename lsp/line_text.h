// One line of an open document in both of its forms: the UTF-8 that the
// editor sends and the Shift-JIS bytes that the programs read; and the
// positions within it, in the units the client counts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The units of a character position that client and server agreed on.
enum class PositionUnits { Utf16, Utf8 };

// A line as Shift-JIS: its bytes and CR LF. A character that code page 932
// does not hold (or bytes that are no UTF-8) stand as the full-width
// question mark, two bytes, so that the columns after it stay where they
// were; the first such is named.
struct SjisLine {
    std::string bytes;         // CR LF included
    long unmapped = -1;        // UTF-8 offset of the first character without a code, or -1
    char32_t unmapped_point = 0;  // that character (0 for bytes that are no UTF-8)
};

// The Shift-JIS form of the UTF-8 text of a line (without its line end).
SjisLine sjis_line(std::string_view utf8);

// The same appended to out; bytes holds nothing then.
SjisLine append_sjis_line(std::string_view utf8, std::string& out);

// The UTF-8 offset of the character that holds Shift-JIS byte column
// (1-based) of the line; past the end, the line's length.
std::size_t utf8_offset_of_column(std::string_view utf8, long column);

// The length of the UTF-8 character at offset (1 for a byte that starts none).
std::size_t utf8_length_at(std::string_view utf8, std::size_t offset);

// The position, in units, of UTF-8 offset (clamped to the line).
long units_of_offset(std::string_view utf8, std::size_t offset, PositionUnits units);

// The UTF-8 offset of position units (clamped to the line; a position
// inside a character goes to its start).
std::size_t offset_of_units(std::string_view utf8, long position, PositionUnits units);
