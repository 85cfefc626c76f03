#include "text.h"

#include <bit>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <mutex>

#include "sjis_bytes.h"
#include "sjis_pairs.h"
#include "translated.h"

namespace {

// ---------------------------------------------------------------------------
// The tables: built once from the C library's converter, only read after.

constexpr int LEAD_COUNT = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);  // 60
constexpr int TRAIL_SPAN = 0xFC - 0x40 + 1;  // 189, 0x7F among them, never a trail
constexpr int KANA_COUNT = 0xDF - 0xA1 + 1;  // 63

// The characters of the codes, 0 where a code has none (no double-byte
// code or katakana is U+0000); every character of code page 932 lies in
// the Basic Multilingual Plane. TO_SJIS is the other way: the code of each
// character of 0x80 or above, 0 for none. No member has an initializer:
// the tables are zero before the program starts, so that a first use from
// the static initialization of another file is not undone by their own.
struct Tables {
    bool available;  // built from the C library's converter
    char16_t kana[KANA_COUNT];
    char16_t pairs[LEAD_COUNT][TRAIL_SPAN];
};
Tables TABLES;
std::once_flag TABLES_BUILT;

std::uint16_t TO_SJIS[0x10000];
std::once_flag TO_SJIS_BUILT;

// Characters that the JIS mapping gives codes which code page 932 gives
// other characters; text from other systems holds them, and the C
// library's converter takes them.
struct ExtraCode {
    char16_t point;
    std::uint16_t code;
};
constexpr ExtraCode JIS_EXTRA_CODES[] = {
    {0x00A2, 0x8191}, {0x00A3, 0x8192}, {0x00A5, 0x005C}, {0x00AC, 0x81CA}, {0x2014, 0x815C},
    {0x2016, 0x8161}, {0x203E, 0x007E}, {0x2212, 0x817C}, {0x301C, 0x8160},
};

// The index in Tables::pairs of a lead byte; the caller guarantees is_lead_byte(lead).
constexpr int lead_index(unsigned lead)
{
    return lead <= 0x9F ? static_cast<int>(lead) - 0x81 : static_cast<int>(lead) - 0xE0 + (0x9F - 0x81 + 1);
}

// The lead byte of an index in Tables::pairs (0 <= index < LEAD_COUNT).
constexpr unsigned lead_of(int index)
{
    return index <= 0x9F - 0x81 ? 0x81 + static_cast<unsigned>(index)
                                : 0xE0 + static_cast<unsigned>(index - (0x9F - 0x81 + 1));
}

static_assert(lead_index(0x81) == 0 && lead_index(0x9F) == 30 && lead_index(0xE0) == 31 &&
              lead_index(0xFC) == LEAD_COUNT - 1 && lead_of(lead_index(0xE5)) == 0xE5);

// Converts the codes in `in` (count of them, each of `width` bytes) with
// convert and sets points[i] to the character of the i-th; a code that the
// converter refuses keeps the 0 that points holds. The converter writes
// one character for each code, so its output is decoded back in step with
// the input. count is at most TRAIL_SPAN.
void convert_codes(iconv_t convert, const char* in, std::size_t count, std::size_t width, char16_t* points)
{
    assert(count <= TRAIL_SPAN);
    std::size_t done = 0;
    while (done < count) {
        char out[3 * TRAIL_SPAN];  // room for every code as three bytes of UTF-8
        char* from = const_cast<char*>(in + done * width);  // iconv's type; it does not write there
        std::size_t from_left = (count - done) * width;
        char* to = out;
        std::size_t to_left = sizeof out;
        iconv(convert, nullptr, nullptr, nullptr, nullptr);
        std::size_t result = iconv(convert, &from, &from_left, &to, &to_left);
        int reason = errno;
        std::size_t converted = count - done - from_left / width;
        const unsigned char* at = reinterpret_cast<const unsigned char*>(out);
        const unsigned char* end = reinterpret_cast<const unsigned char*>(to);
        for (std::size_t i = 0; i < converted && at < end; ++i) {
            Utf8Character c = decode_utf8(at, static_cast<std::size_t>(end - at));
            assert(c.length > 0);
            if (c.length == 0)
                break;
            if (c.point > 0 && c.point < 0x10000 && (c.point < 0xD800 || c.point > 0xDFFF))
                points[done + i] = static_cast<char16_t>(c.point);
            at += c.length;
        }
        assert(at == end);
        done += converted;
        if (result == static_cast<std::size_t>(-1)) {
            assert(reason == EILSEQ || reason == EINVAL);  // never E2BIG: out holds every code
            (void)reason;
            done += 1;  // the code the converter refused
        }
    }
}

// Fills TABLES from the C library's CP932 converter: the katakana in one
// batch, then one batch of every code of each lead byte. Run once, through
// tables().
void build_tables()
{
    iconv_t convert = iconv_open("UTF-8", "CP932");
    if (convert == reinterpret_cast<iconv_t>(-1))
        return;
    char kana[KANA_COUNT];
    for (int i = 0; i < KANA_COUNT; ++i)
        kana[i] = static_cast<char>(0xA1 + i);
    convert_codes(convert, kana, KANA_COUNT, 1, TABLES.kana);

    for (int lead = 0; lead < LEAD_COUNT; ++lead) {
        // 0x7F among the trails too: refused, it keeps no character.
        char codes[2 * TRAIL_SPAN];
        for (int trail = 0; trail < TRAIL_SPAN; ++trail) {
            codes[2 * trail] = static_cast<char>(lead_of(lead));
            codes[2 * trail + 1] = static_cast<char>(0x40 + trail);
        }
        convert_codes(convert, codes, TRAIL_SPAN, 2, TABLES.pairs[lead]);
    }
    iconv_close(convert);
    TABLES.available = true;
}

// The tables, built on the first call of any thread.
const Tables& tables()
{
    std::call_once(TABLES_BUILT, build_tables);
    return TABLES;
}

// The lead bytes in the order in which their codes win a character that
// code page 932 holds more than once, as the C library's converter picks:
// ascending, but the NEC-selected rows 89-92 (0xED, 0xEE) after the IBM
// extensions that hold the same characters.
constexpr unsigned char LEADS_BY_PREFERENCE[LEAD_COUNT] = {
    0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E,
    0x9F, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xEF,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xED, 0xEE,
};

// Fills TO_SJIS from the built tables. Run once, through to_sjis_table().
void build_to_sjis()
{
    const Tables& t = tables();
    if (!t.available)
        return;
    for (int i = 0; i < KANA_COUNT; ++i) {
        if (t.kana[i] != 0)
            TO_SJIS[t.kana[i]] = static_cast<std::uint16_t>(0xA1 + i);
    }
    for (unsigned char lead : LEADS_BY_PREFERENCE) {
        const char16_t* row = t.pairs[lead_index(lead)];
        for (int trail = 0; trail < TRAIL_SPAN; ++trail) {
            char16_t point = row[trail];
            if (point >= 0x80 && TO_SJIS[point] == 0)
                TO_SJIS[point] = static_cast<std::uint16_t>(lead << 8 | (0x40 + trail));
        }
    }
    for (const ExtraCode& extra : JIS_EXTRA_CODES) {
        if (TO_SJIS[extra.point] == 0)
            TO_SJIS[extra.point] = extra.code;
    }
}

// The code of each character, built on the first call of any thread.
const std::uint16_t* to_sjis_table()
{
    std::call_once(TO_SJIS_BUILT, build_to_sjis);
    return TO_SJIS;
}

// ---------------------------------------------------------------------------
// Decoding and encoding.

// decode_sjis with the tables at hand.
SjisCharacter decode_with(const Tables& t, const unsigned char* bytes, std::size_t count)
{
    assert(count > 0);
    unsigned char lead = bytes[0];
    if (lead < 0x80)
        return {lead, 1, SjisKind::Character};
    if (is_half_width_kana(lead)) {
        char16_t point = t.kana[lead - 0xA1];
        return {point, 1, point != 0 ? SjisKind::Character : SjisKind::NoCharacter};
    }
    if (!is_lead_byte(lead))
        return {0, 1, SjisKind::NoCharacter};
    if (count < 2)
        return {0, 1, SjisKind::Cut};
    unsigned char trail = bytes[1];
    if (!is_trail_byte(trail))
        return {0, 1, SjisKind::NoCharacter};
    // Which pairs name a character is the shared table's to say; the
    // converter's tables give the character.
    if (pair_names_no_character(lead, trail))
        return {0, 2, SjisKind::NoCode};
    char16_t point = t.pairs[lead_index(lead)][trail - 0x40];
    return {point, 2, point != 0 ? SjisKind::Character : SjisKind::NoCode};
}

// The bytes of the UTF-8 form of a character of the Basic Multilingual Plane.
std::size_t utf8_size(char32_t point)
{
    assert(point < 0x10000);
    return point < 0x80 ? 1 : point < 0x800 ? 2 : 3;
}

// A character that the display shows as its bytes: an ASCII control or
// one that only a font made for the one machine shows.
bool unreadable(char32_t point)
{
    return point < 0x20 || point == 0x7F || (point >= 0xE000 && point <= 0xF8FF);
}

// The UTF-8 of each character that starts with the 16 bits lead << 8 |
// next, for utf8_prefix: its bytes in the low three bytes, first byte
// lowest, and their count in bits 24-25 (a single byte's entry is the same
// for every next byte); 0 where the bytes start no character. Built on
// utf8_prefix's first call.
std::uint32_t UTF8_OF[0x10000];

void build_utf8_of()
{
    const Tables& t = tables();
    if (!t.available)
        return;
    for (unsigned key = 0; key < 0x10000; ++key) {
        unsigned char pair[2] = {static_cast<unsigned char>(key >> 8), static_cast<unsigned char>(key & 0xFF)};
        SjisCharacter c = decode_with(t, pair, 2);
        if (c.kind != SjisKind::Character)
            continue;
        char form[3];
        std::size_t length = encode_utf8(c.point, form);
        std::uint32_t entry = static_cast<std::uint32_t>(length) << 24;
        for (std::size_t k = 0; k < length; ++k)
            entry |= static_cast<std::uint32_t>(static_cast<unsigned char>(form[k])) << (8 * k);
        UTF8_OF[key] = entry;
    }
}

// Writes \xNN for the byte at out; returns the 4 bytes written.
std::size_t escape(unsigned char byte, char* out)
{
    constexpr char HEX[] = "0123456789ABCDEF";
    out[0] = '\\';
    out[1] = 'x';
    out[2] = HEX[byte >> 4];
    out[3] = HEX[byte & 0x0F];
    return 4;
}

// The fault of a Shift-JIS sequence that is no character.
TextFault sjis_fault(SjisKind kind)
{
    assert(kind != SjisKind::Character);
    return kind == SjisKind::NoCode ? TextFault::NotSjisPair : kind == SjisKind::Cut ? TextFault::CutSjis
                                                                                     : TextFault::NotSjisByte;
}

// A conversion stopped by fault at offset at, after written bytes of output.
Converted stopped(TextFault fault, std::size_t at, std::size_t written, char32_t point = 0)
{
    Converted converted;
    converted.fault = fault;
    converted.at = at;
    converted.written = written;
    converted.point = point;
    return converted;
}

}  // namespace

// ---------------------------------------------------------------------------
// UTF-8

std::size_t encode_utf8(char32_t point, char* out)
{
    if (point < 0x80) {
        out[0] = static_cast<char>(point);
        return 1;
    }
    if (point < 0x800) {
        out[0] = static_cast<char>(0xC0 | point >> 6);
        out[1] = static_cast<char>(0x80 | (point & 0x3F));
        return 2;
    }
    assert(point < 0x10000 && (point < 0xD800 || point > 0xDFFF));
    out[0] = static_cast<char>(0xE0 | point >> 12);
    out[1] = static_cast<char>(0x80 | (point >> 6 & 0x3F));
    out[2] = static_cast<char>(0x80 | (point & 0x3F));
    return 3;
}

Utf8Character decode_utf8(const unsigned char* bytes, std::size_t count)
{
    assert(count > 0);
    unsigned char lead = bytes[0];
    if (lead < 0x80)
        return {lead, 1};
    // The second byte's range shuts out the overlong forms (after 0xE0 and
    // 0xF0), the surrogates (after 0xED) and what lies past U+10FFFF
    // (after 0xF4); 0xC0, 0xC1 and 0xF5 on start nothing.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    if (count < length || bytes[1] < low || bytes[1] > high)
        return {};
    char32_t point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return {};
        point = point << 6 | (bytes[i] & 0x3F);
    }
    return {point, length};
}

long first_high_byte(const char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return static_cast<long>(i);
    }
    return -1;
}

bool reads_as_utf8(const char* text, std::size_t count)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    bool any = false;
    std::size_t i = 0;
    while (i < count) {
        Utf8Character c = decode_utf8(bytes + i, count - i);
        if (c.length == 0)
            return false;
        any = any || c.length > 1;
        i += c.length;
    }
    return any;
}

// ---------------------------------------------------------------------------
// What Shift-JIS bytes are

SjisCharacter decode_sjis(const unsigned char* bytes, std::size_t count)
{
    return decode_with(tables(), bytes, count);
}

bool sjis_available()
{
    return tables().available;
}

const std::uint16_t* sjis_codes()
{
    return tables().available ? to_sjis_table() : nullptr;
}

// ---------------------------------------------------------------------------
// Display

Shown show_sjis(const char* bytes, std::size_t count, char* out, Quoting quoting, std::size_t mark)
{
    const Tables& t = tables();
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    Shown shown;
    std::size_t i = 0;
    while (i < count) {
        if (i <= mark)
            shown.columns_before_mark = shown.columns;
        SjisCharacter c = decode_with(t, in + i, count - i);
        char* at = out + shown.size;
        bool quote = quoting == Quoting::Escaped && (c.point == '\\' || c.point == '"');
        if (c.kind == SjisKind::Character && !unreadable(c.point) && !quote) {
            shown.size += encode_utf8(c.point, at);
            shown.columns += c.length == 2 ? 2 : 1;
        } else {
            // A code with no character shows both its bytes, as a pair.
            for (std::size_t k = 0; k < c.length; ++k)
                shown.size += escape(in[i + k], out + shown.size);
            shown.columns += 4 * c.length;
        }
        i += c.length;
    }
    if (mark >= count)
        shown.columns_before_mark = shown.columns;
    assert(shown.size < shown_size(count));
    out[shown.size] = '\0';
    return shown;
}

// Whether a character takes two columns on a terminal: the wide and
// full-width ones of East Asian text.
static bool wide(char32_t point)
{
    return (point >= 0x1100 && point <= 0x115F) || (point >= 0x2E80 && point <= 0xA4CF && point != 0x303F) ||
           (point >= 0xAC00 && point <= 0xD7A3) || (point >= 0xF900 && point <= 0xFAFF) ||
           (point >= 0xFE30 && point <= 0xFE4F) || (point >= 0xFF00 && point <= 0xFF60) ||
           (point >= 0xFFE0 && point <= 0xFFE6) || (point >= 0x20000 && point <= 0x3FFFD);
}

Shown show_utf8(const char* bytes, std::size_t count, char* out, std::size_t mark)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    Shown shown;
    std::size_t i = 0;
    while (i < count) {
        if (i <= mark)
            shown.columns_before_mark = shown.columns;
        Utf8Character c = decode_utf8(in + i, count - i);
        if (c.length > 0 && !unreadable(c.point) && !(c.point >= 0x80 && c.point < 0xA0)) {
            std::memcpy(out + shown.size, in + i, c.length);
            shown.size += c.length;
            shown.columns += wide(c.point) ? 2 : 1;
            i += c.length;
        } else {
            std::size_t length = c.length > 0 ? c.length : 1;
            for (std::size_t k = 0; k < length; ++k)
                shown.size += escape(in[i + k], out + shown.size);
            shown.columns += 4 * length;
            i += length;
        }
    }
    if (mark >= count)
        shown.columns_before_mark = shown.columns;
    assert(shown.size < shown_size(count));
    out[shown.size] = '\0';
    return shown;
}

Utf16Order utf16_order(const unsigned char* start, std::size_t count)
{
    if (count >= 2 && start[0] == 0xFF && start[1] == 0xFE)
        return Utf16Order::LittleEndian;
    if (count >= 2 && start[0] == 0xFE && start[1] == 0xFF)
        return Utf16Order::BigEndian;
    // Most pairs with a NUL on one side and none on the other.
    std::size_t pairs = count / 2, nul_odd = 0, nul_even = 0;
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        nul_even += start[i] == 0 && start[i + 1] != 0;
        nul_odd += start[i + 1] == 0 && start[i] != 0;
    }
    if (pairs >= 2 && nul_odd * 2 > pairs)
        return Utf16Order::LittleEndian;
    if (pairs >= 2 && nul_even * 2 > pairs)
        return Utf16Order::BigEndian;
    return Utf16Order::None;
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

// ---------------------------------------------------------------------------
// Strict conversion

Converted convert_to_utf8(const char* sjis, std::size_t size, char* out, std::size_t room)
{
    const Tables& t = tables();
    if (!t.available)
        return stopped(TextFault::NoConverter, 0, 0);
    const unsigned char* in = reinterpret_cast<const unsigned char*>(sjis);
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < size) {
        if (in[i] < 0x80) {
            if (written == room)
                return stopped(TextFault::NoRoom, i, written);
            out[written++] = static_cast<char>(in[i++]);
            continue;
        }
        SjisCharacter c = decode_with(t, in + i, size - i);
        if (c.kind != SjisKind::Character)
            return stopped(sjis_fault(c.kind), i, written);
        if (room - written < utf8_size(c.point))
            return stopped(TextFault::NoRoom, i, written);
        written += encode_utf8(c.point, out + written);
        i += c.length;
    }
    return stopped(TextFault::None, size, written);
}

long utf8_prefix(const char* sjis, std::size_t sjis_size, const char* utf8, std::size_t utf8_size)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(sjis);
    const unsigned char* want = reinterpret_cast<const unsigned char*>(utf8);
    // A character takes at least as many bytes of UTF-8 as of Shift-JIS.
    if (utf8_size < sjis_size)
        return -1;
    std::size_t i = 0, j = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Asked once: a text is compared a line at a time.
        static const std::uint32_t* const TABLE = [] {
            build_utf8_of();
            return UTF8_OF;
        }();
        // ASCII compared as it is; any other character by its entry, as
        // one word. Four bytes of UTF-8 are read where fewer may be compared.
        constexpr std::uint32_t KEEP[4] = {0, 0xFF, 0xFFFF, 0xFFFFFF};
        while (i + 2 <= sjis_size && j + 4 <= utf8_size) {
            unsigned lead = in[i];
            if (lead < 0x80) {
                if (want[j] != lead)
                    return -1;
                ++i;
                ++j;
                continue;
            }
            std::uint32_t entry = TABLE[lead << 8 | in[i + 1]];
            std::uint32_t word;
            std::memcpy(&word, want + j, 4);
            if (entry == 0 || ((word ^ entry) & KEEP[entry >> 24 & 3]) != 0)
                return -1;
            // The bytes taken, told by the lead byte (a branch the processor
            // foresees), not by the entry it has to wait for.
            if (lead >= 0xA1 && lead <= 0xDF) {
                i += 1;
                j += 3;
            } else {
                i += 2;
                j += (entry >> 24 & 3) == 3 ? 3 : 2;
            }
        }
    }
    // The last characters, decoded one by one.
    static const Tables& t = tables();
    while (i < sjis_size) {
        SjisCharacter c = decode_with(t, in + i, sjis_size - i);
        if (c.kind != SjisKind::Character)
            return -1;
        char form[3];
        std::size_t length = encode_utf8(c.point, form);
        if (utf8_size - j < length)
            return -1;
        for (std::size_t k = 0; k < length; ++k) {
            if (want[j + k] != static_cast<unsigned char>(form[k]))
                return -1;
        }
        i += c.length;
        j += length;
    }
    return static_cast<long>(j);
}

Converted convert_to_sjis(const char* utf8, std::size_t size, char* out, std::size_t room)
{
    // Asked once: a line at a time, a text is converted in many calls.
    static const std::uint16_t* const TABLE = tables().available ? to_sjis_table() : nullptr;
    if (TABLE == nullptr)
        return stopped(TextFault::NoConverter, 0, 0);
    const std::uint16_t* to_sjis = TABLE;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(utf8);
    std::size_t written = 0;
    std::size_t i = 0;
    // With room for two bytes of each byte of the text no character runs
    // out of it: ASCII and the kana and kanji of three bytes go without
    // the checks of room; the rest, and what stops there, the careful way
    // below.
    if (room / 2 >= size) {
        while (size - i >= 3) {
            unsigned lead = in[i];
            if (lead < 0x80) {
                out[written++] = static_cast<char>(lead);
                i += 1;
                continue;
            }
            if (lead < 0xE1 || lead > 0xEF || lead == 0xED || (in[i + 1] & 0xC0) != 0x80 || (in[i + 2] & 0xC0) != 0x80)
                break;
            std::uint16_t code = to_sjis[(lead & 0x0Fu) << 12 | (in[i + 1] & 0x3Fu) << 6 | (in[i + 2] & 0x3Fu)];
            if (code == 0)
                break;
            if (code >= 0x100)
                out[written++] = static_cast<char>(code >> 8);
            out[written++] = static_cast<char>(code & 0xFF);
            i += 3;
        }
    }
    while (i < size) {
        if (in[i] < 0x80) {
            if (written == room)
                return stopped(TextFault::NoRoom, i, written);
            out[written++] = static_cast<char>(in[i++]);
            continue;
        }
        Utf8Character c;
        // The three bytes of most kana and kanji (leads 0xE1-0xEC and
        // 0xEE-0xEF take any continuation bytes) at once; the rest decoded.
        unsigned lead = in[i];
        if (size - i >= 3 && lead >= 0xE1 && lead <= 0xEF && lead != 0xED && (in[i + 1] & 0xC0) == 0x80 &&
            (in[i + 2] & 0xC0) == 0x80)
            c = {static_cast<char32_t>((lead & 0x0F) << 12 | (in[i + 1] & 0x3Fu) << 6 | (in[i + 2] & 0x3Fu)), 3};
        else
            c = decode_utf8(in + i, size - i);
        if (c.length == 0)
            return stopped(TextFault::NotUtf8, i, written);
        std::uint16_t code = c.point < 0x10000 ? to_sjis[c.point] : 0;
        if (code == 0)
            return stopped(TextFault::NoSjisCode, i, written, c.point);
        std::size_t length = code < 0x100 ? 1 : 2;
        if (room - written < length)
            return stopped(TextFault::NoRoom, i, written);
        if (length == 2)
            out[written++] = static_cast<char>(code >> 8);
        out[written++] = static_cast<char>(code & 0xFF);
        i += c.length;
    }
    return stopped(TextFault::None, size, written);
}

void describe_fault(const Converted& converted, const char* input, std::size_t size, char* out, std::size_t room)
{
    assert(room > 0 && converted.fault != TextFault::None);
    std::size_t at = converted.at;
    unsigned first = at < size ? static_cast<unsigned char>(input[at]) : 0;
    unsigned second = at + 1 < size ? static_cast<unsigned char>(input[at + 1]) : 0;
    switch (converted.fault) {
    case TextFault::None:
        out[0] = '\0';
        return;
    case TextFault::NoConverter:
        std::snprintf(out, room, "%s", _("the C library has no CP932 converter"));
        return;
    case TextFault::NoRoom:
        std::snprintf(out, room, _("the converted text does not fit its room (stopped at byte %zu of %zu)"), at, size);
        return;
    case TextFault::NotUtf8:
        std::snprintf(out, room, _("the text is not UTF-8: byte 0x%02X at offset %zu starts no character"), first, at);
        return;
    case TextFault::NoSjisCode:
        std::snprintf(out, room, _("the character U+%04lX at offset %zu has no Shift-JIS code"),
                      static_cast<unsigned long>(converted.point), at);
        return;
    case TextFault::NotSjisByte:
        std::snprintf(out, room, _("the byte 0x%02X at offset %zu is no Shift-JIS character"), first, at);
        return;
    case TextFault::NotSjisPair:
        std::snprintf(out, room, _("the bytes 0x%02X 0x%02X at offset %zu are no Shift-JIS character"), first, second,
                      at);
        return;
    case TextFault::CutSjis:
        std::snprintf(out, room, _("the text ends inside a double-byte Shift-JIS character at offset %zu"), at);
        return;
    }
}

std::size_t utf8_columns(const char* utf8, std::size_t size)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(utf8);
    const std::uint16_t* to_sjis = sjis_codes();
    std::size_t columns = 0;
    std::size_t i = 0;
    while (i < size) {
        Utf8Character c = decode_utf8(in + i, size - i);
        if (c.length == 0) {
            columns += 1;
            i += 1;
            continue;
        }
        bool double_byte = to_sjis != nullptr && c.point < 0x10000 && to_sjis[c.point] >= 0x100;
        columns += double_byte || wide(c.point) ? 2 : 1;
        i += c.length;
    }
    return columns;
}
