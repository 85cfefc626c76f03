#include "utf8_guess.h"

long first_high_byte(const char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return static_cast<long>(i);
    }
    return -1;
}

// The length of the well-formed UTF-8 character at bytes (count bytes
// left), or 0 if there is none; lead bytes that could only start an
// overlong form or a code above U+10FFFF are refused.
static std::size_t utf8_character(const unsigned char* bytes, std::size_t count)
{
    unsigned char lead = bytes[0];
    std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4                              ? 4
                                                                                     : 0;
    if (length == 0 || length > count)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
    }
    if ((lead == 0xE0 && bytes[1] < 0xA0) || (lead == 0xF0 && bytes[1] < 0x90) || (lead == 0xF4 && bytes[1] > 0x8F))
        return 0;
    return length;
}

bool reads_as_utf8(const char* text, std::size_t count)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    bool any = false;
    std::size_t i = 0;
    while (i < count) {
        if (bytes[i] < 0x80) {
            i += 1;
            continue;
        }
        std::size_t length = utf8_character(bytes + i, count - i);
        if (length == 0)
            return false;
        any = true;
        i += length;
    }
    return any;
}
