#include "sjis_text.h"

#include <cstdio>
#include <iconv.h>

#include "sjis_bytes.h"

// One converter for the whole run, opened on first use; (iconv_t)-1 if the
// C library has none.
static iconv_t converter()
{
    static iconv_t convert = iconv_open("UTF-8", "CP932");
    return convert;
}

bool sjis_available()
{
    return converter() != reinterpret_cast<iconv_t>(-1);
}

// The user-defined codes of Shift-JIS map to U+E000..U+F8FF, which no font
// shows as anything a person can read.
static bool is_private_use(const unsigned char* utf8)
{
    return utf8[0] == 0xEE || (utf8[0] == 0xEF && utf8[1] < 0xA4);
}

// Converts one Shift-JIS character of one or two bytes; false if it has
// no Unicode counterpart.
static bool convert_character(const unsigned char* bytes, std::size_t count, char*& out)
{
    iconv_t convert = converter();
    if (convert == reinterpret_cast<iconv_t>(-1))
        return false;
    char in[2] = {static_cast<char>(bytes[0]), count > 1 ? static_cast<char>(bytes[1]) : '\0'};
    char* from = in;
    std::size_t from_left = count;
    char* to = out;
    std::size_t to_left = 4;
    iconv(convert, nullptr, nullptr, nullptr, nullptr);  // no state left from a failed character
    if (iconv(convert, &from, &from_left, &to, &to_left) == static_cast<std::size_t>(-1) || from_left != 0)
        return false;
    if (to - out == 3 && is_private_use(reinterpret_cast<const unsigned char*>(out)))
        return false;
    out = to;
    return true;
}

int show_sjis(const unsigned char* bytes, std::size_t count, char* out)
{
    int columns = 0;
    std::size_t i = 0;
    while (i < count) {
        unsigned char b = bytes[i];
        if (b >= 0x20 && b < 0x7F && b != '\\' && b != '"') {
            *out++ = static_cast<char>(b);
            columns += 1;
            i += 1;
            continue;
        }
        if (is_lead_byte(b) && i + 1 < count && is_trail_byte(bytes[i + 1])) {
            if (convert_character(bytes + i, 2, out)) {
                columns += 2;
            } else {
                // A code with no character: both its bytes, as a pair.
                std::snprintf(out, 9, "\\x%02X\\x%02X", b, bytes[i + 1]);
                out += 8;
                columns += 8;
            }
            i += 2;
            continue;
        }
        if (is_half_width_kana(b) && convert_character(bytes + i, 1, out)) {
            columns += 1;
            i += 1;
            continue;
        }
        std::snprintf(out, 5, "\\x%02X", b);
        out += 4;
        columns += 4;
        i += 1;
    }
    *out = '\0';
    return columns;
}
