// Shift-JIS bytes shown to a person as UTF-8 text: the lines and words that
// a report quotes, and the words and heads of the compiled files.
#pragma once

#include <cstddef>

// Room that show_sjis needs for count bytes: a byte takes at most four
// output bytes, as an escape \xNN or within a UTF-8 character.
constexpr std::size_t shown_size(std::size_t count)
{
    return count * 4 + 1;
}

struct Shown {
    std::size_t size = 0;     // UTF-8 bytes written, before the NUL
    std::size_t columns = 0;  // terminal columns they take
    std::size_t columns_before_mark = 0;  // columns before the character that holds byte mark
};

enum class Quoting {
    Plain,    // the backslash and the double quote as they are
    Escaped,  // they too as \xNN, so that a text in double quotes shows unambiguously
};

// Writes count bytes into out (shown_size(count) bytes or more) as
// NUL-terminated UTF-8. A character of code page 932 is written as itself
// (two columns for a double-byte one); ASCII controls and every byte that
// is no character are written as \xNN. mark is a byte index (count or more
// for the end), for the caret below a line.
Shown show_sjis(const char* bytes, std::size_t count, char* out, Quoting quoting = Quoting::Plain,
                std::size_t mark = 0);

// False when the C library cannot convert from Shift-JIS at all; then
// every byte that is not ASCII shows as an escape.
bool sjis_available();

// At most QUOTE_BYTES bytes of a word or key, shown as show_sjis does,
// with "..." after them when the bytes are longer; out must hold QUOTE_SIZE.
inline constexpr std::size_t QUOTE_BYTES = 24;
inline constexpr std::size_t QUOTE_SIZE = shown_size(QUOTE_BYTES + 1) + 3;
void quote_sjis(const char* bytes, std::size_t count, char* out);
