// Shift-JIS bytes shown to a person as UTF-8 text.
#pragma once

#include <cstddef>

// Room that show_sjis needs for count input bytes: a byte takes at most
// four output bytes, as an escape \xNN or in a UTF-8 character.
constexpr std::size_t shown_size(std::size_t count)
{
    return count * 4 + 1;
}

// Writes the bytes into out (of shown_size(count) bytes or more) as
// NUL-terminated UTF-8 and returns the columns the text takes on a
// terminal. Characters that have no meaning, and the ASCII controls, the
// backslash and the double quote, are written as \xNN escapes, so any byte
// string shows unambiguously.
int show_sjis(const unsigned char* bytes, std::size_t count, char* out);

// False when the C library cannot convert from Shift-JIS at all.
bool sjis_available();
