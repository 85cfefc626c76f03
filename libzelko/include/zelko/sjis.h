// UTF-8 text to Shift-JIS (code page 932) and back, with the C library's
// CP932 converter. A character that the other side does not hold is an
// error, never a guess.
#pragma once

#include <cstddef>

#include "zelko/common.h"

namespace zelko {

// Room that is always enough for the result of a text of size bytes.
constexpr std::size_t sjis_room(std::size_t utf8_size)
{
    return utf8_size;  // no character takes more bytes in Shift-JIS than in UTF-8
}
constexpr std::size_t utf8_room(std::size_t sjis_size)
{
    return 3 * sjis_size;  // one byte of half-width katakana takes three
}

// Converts size bytes of UTF-8 at utf8 into out, which holds room bytes,
// and sets written to the bytes of the result (not NUL-terminated). Fails,
// naming the byte, for text that is not UTF-8, for a character that
// Shift-JIS does not hold, and when the result does not fit the room.
ZELKO_API bool utf8_to_sjis(const char* utf8, std::size_t size, char* out, std::size_t room, std::size_t& written,
                            Error& error);

// The same the other way: size bytes of Shift-JIS into UTF-8.
ZELKO_API bool sjis_to_utf8(const char* sjis, std::size_t size, char* out, std::size_t room, std::size_t& written,
                            Error& error);

}  // namespace zelko
