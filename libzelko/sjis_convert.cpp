// UTF-8 and Shift-JIS through the C library's CP932 converter.
#include "zelko/sjis.h"

#include <cerrno>
#include <iconv.h>

#include "failure.h"

namespace zelko {

namespace {

// The code point of the UTF-8 character at bytes (size > 0), or -1 when it
// is no well-formed character.
long code_point(const unsigned char* bytes, std::size_t size)
{
    unsigned char lead = bytes[0];
    int extra = lead < 0x80 ? 0 : lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2
                              : lead >= 0xF0 && lead < 0xF5 ? 3 : -1;
    if (extra < 0 || size <= static_cast<std::size_t>(extra))
        return -1;
    long point = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return -1;
        point = point << 6 | (bytes[i] & 0x3F);
    }
    return point;
}

enum class Direction { ToSjis, ToUtf8 };

// Says what stopped the converter at offset `at` of the input.
bool conversion_failure(Error& error, Direction direction, int reason, const char* input, std::size_t size,
                        std::size_t at)
{
    const unsigned char* from = reinterpret_cast<const unsigned char*>(input) + at;
    if (reason == E2BIG)
        return fail(error, "the converted text does not fit its room (stopped at byte %zu of %zu)", at, size);
    if (direction == Direction::ToSjis) {
        long point = code_point(from, size - at);
        if (point < 0)
            return fail(error, "the text is not UTF-8: byte 0x%02X at offset %zu starts no character",
                        unsigned{from[0]}, at);
        return fail(error, "the character U+%04lX at offset %zu has no Shift-JIS code", point, at);
    }
    if (reason == EINVAL)
        return fail(error, "the text ends inside a double-byte Shift-JIS character at offset %zu", at);
    if (size - at >= 2)
        return fail(error, "the bytes 0x%02X 0x%02X at offset %zu are no Shift-JIS character", unsigned{from[0]},
                    unsigned{from[1]}, at);
    return fail(error, "the byte 0x%02X at offset %zu is no Shift-JIS character", unsigned{from[0]}, at);
}

// The whole conversion with a converter of its own, so that calls from
// several threads share no state.
bool convert(Direction direction, const char* input, std::size_t size, char* out, std::size_t room,
             std::size_t& written, Error& error)
{
    written = 0;
    iconv_t converter = direction == Direction::ToSjis ? iconv_open("CP932", "UTF-8") : iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return fail(error, "the C library has no CP932 converter");
    char* from = const_cast<char*>(input);  // iconv's type; it does not write there
    std::size_t from_left = size;
    char* to = out;
    std::size_t to_left = room;
    std::size_t result = iconv(converter, &from, &from_left, &to, &to_left);
    int reason = errno;
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1))
        return conversion_failure(error, direction, reason, input, size, size - from_left);
    written = room - to_left;
    return true;
}

}  // namespace

bool utf8_to_sjis(const char* utf8, std::size_t size, char* out, std::size_t room, std::size_t& written, Error& error)
{
    return convert(Direction::ToSjis, utf8, size, out, room, written, error);
}

bool sjis_to_utf8(const char* sjis, std::size_t size, char* out, std::size_t room, std::size_t& written, Error& error)
{
    return convert(Direction::ToUtf8, sjis, size, out, room, written, error);
}

}  // namespace zelko
