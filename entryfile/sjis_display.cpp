#include "sjis_display.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <iconv.h>

#include "sjis_bytes.h"

// One converter for the whole run, opened on first use; (iconv_t)-1 if the
// C library has none, and then every character that is not ASCII is shown
// as its bytes.
static iconv_t converter()
{
    static iconv_t convert = iconv_open("UTF-8", "CP932");
    return convert;
}

// The codes that Shift-JIS leaves to its users come out as private-use
// characters, which no font shows as anything readable.
static bool is_private_use(const unsigned char* utf8, std::size_t size)
{
    return size == 3 && (utf8[0] == 0xEE || (utf8[0] == 0xEF && utf8[1] < 0xA4));
}

// Writes the character of count (1 or 2) bytes as UTF-8 at out and returns
// its size, or 0 if it has no readable Unicode counterpart.
static std::size_t convert_character(const char* bytes, std::size_t count, char* out)
{
    iconv_t convert = converter();
    if (convert == reinterpret_cast<iconv_t>(-1))
        return 0;
    char in[2] = {bytes[0], count > 1 ? bytes[1] : '\0'};
    char* from = in;
    std::size_t from_left = count;
    char* to = out;
    std::size_t to_left = 4;
    iconv(convert, nullptr, nullptr, nullptr, nullptr);  // no state left from a failed character
    if (iconv(convert, &from, &from_left, &to, &to_left) == static_cast<std::size_t>(-1) || from_left != 0)
        return 0;
    std::size_t size = static_cast<std::size_t>(to - out);
    return is_private_use(reinterpret_cast<const unsigned char*>(out), size) ? 0 : size;
}

bool sjis_available()
{
    return converter() != reinterpret_cast<iconv_t>(-1);
}

// Writes \xNN for the byte; returns the 4 bytes written.
static std::size_t escape(unsigned char byte, char* out)
{
    std::snprintf(out, 5, "\\x%02X", byte);
    return 4;
}

Shown show_sjis(const char* bytes, std::size_t count, char* out, Quoting quoting, std::size_t mark)
{
    Shown shown;
    std::size_t i = 0;
    while (i < count) {
        if (i <= mark)
            shown.columns_before_mark = shown.columns;
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        char* at = out + shown.size;
        bool plain = b >= 0x20 && b < 0x7F && (quoting == Quoting::Plain || (b != '\\' && b != '"'));
        if (plain) {
            *at = static_cast<char>(b);
            shown.size += 1;
            shown.columns += 1;
            i += 1;
            continue;
        }
        if (is_lead_byte(b) && i + 1 < count && is_trail_byte(static_cast<unsigned char>(bytes[i + 1]))) {
            std::size_t size = convert_character(bytes + i, 2, at);
            if (size > 0) {
                shown.size += size;
                shown.columns += 2;
            } else {
                // A code with no character: both its bytes, as a pair.
                shown.size += escape(b, at);
                shown.size += escape(static_cast<unsigned char>(bytes[i + 1]), out + shown.size);
                shown.columns += 8;
            }
            i += 2;
            continue;
        }
        std::size_t size = is_half_width_kana(b) ? convert_character(bytes + i, 1, at) : 0;
        if (size > 0) {
            shown.size += size;
            shown.columns += 1;
        } else {
            shown.size += escape(b, at);
            shown.columns += 4;
        }
        i += 1;
    }
    if (mark >= count)
        shown.columns_before_mark = shown.columns;
    assert(shown.size < shown_size(count));
    out[shown.size] = '\0';
    return shown;
}

void quote_sjis(const char* bytes, std::size_t count, char* out)
{
    // Cut between characters, so that no lone lead byte shows as an escape.
    std::size_t take = 0;
    while (take < count && take < QUOTE_BYTES)
        take += is_lead_byte(static_cast<unsigned char>(bytes[take])) && take + 1 < count ? 2 : 1;
    Shown shown = show_sjis(bytes, take, out);
    if (take < count)
        std::memcpy(out + shown.size, "...", 4);
}
