#include "source_text.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <mutex>

#include "text.h"

namespace {

// Appends the UTF-8 of Shift-JIS text, counting the codes that are not the
// ones the converter writes for their characters.
DecodedText decode_cp932(const char* text, std::size_t size, std::string& out)
{
    DecodedText decoded;
    const std::uint16_t* to_sjis = sjis_codes();
    if (to_sjis == nullptr) {
        decoded.available = false;
        return decoded;
    }
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    char encoded[3];
    while (i < size) {
        if (in[i] < 0x80) {
            std::size_t run = i;
            while (run < size && in[run] < 0x80)
                ++run;
            out.append(text + i, run - i);
            i = run;
            continue;
        }
        SjisCharacter c = decode_sjis(in + i, size - i);
        if (c.kind != SjisKind::Character) {
            out.push_back(static_cast<char>(UNDECODABLE_BYTE));
            decoded.faults += 1;
            i += c.length;
            continue;
        }
        unsigned code = c.length == 2 ? in[i] * 256u + in[i + 1] : in[i];
        if (to_sjis[c.point] != code)
            decoded.codes_changed += 1;
        out.append(encoded, encode_utf8(c.point, encoded));
        i += c.length;
    }
    return decoded;
}

// Appends the UTF-8 of text that the C library converts from the encoding
// it calls name; a sequence it refuses becomes one UNDECODABLE_BYTE and is
// passed over by step bytes (the unit of the encoding).
DecodedText decode_with_converter(const char* name, std::size_t step, const char* text, std::size_t size,
                                  std::string& out)
{
    DecodedText decoded;
    iconv_t convert = iconv_open("UTF-8", name);
    if (convert == reinterpret_cast<iconv_t>(-1)) {
        decoded.available = false;
        return decoded;
    }
    char* from = const_cast<char*>(text);  // iconv's type; it does not write there
    std::size_t from_left = size;
    std::size_t start = out.size();
    out.resize(start + size * 2 + 16);  // UTF-8 of these encodings is at most twice as long, but for a cut tail
    std::size_t written = start;
    while (from_left > 0) {
        if (out.size() - written < 16)
            out.resize(out.size() * 2);
        char* to = out.data() + written;
        std::size_t to_left = out.size() - written;
        std::size_t result = iconv(convert, &from, &from_left, &to, &to_left);
        int reason = errno;
        written = static_cast<std::size_t>(to - out.data());
        if (result != static_cast<std::size_t>(-1))
            break;
        if (reason == E2BIG)
            continue;
        // EILSEQ, or EINVAL for a sequence cut short by the end
        out[written++] = static_cast<char>(UNDECODABLE_BYTE);
        decoded.faults += 1;
        std::size_t skip = step < from_left ? step : from_left;
        from += skip;
        from_left -= skip;
        iconv(convert, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(written);
    iconv_close(convert);
    return decoded;
}

// The codes of a multibyte encoding (EUC-JP, EUC-JISX0213) as the C
// library's converter reads them, probed once, so that text is decoded by
// table lookups instead of a call of the converter for each source. The
// encodings are prefix codes: at each byte the converter either reads one
// character of one to three bytes or refuses the byte, whatever follows
// the character. A probe of one byte alone says whether it is a
// character, a lead (the converter waits for more) or refused; a probe of
// a lead and each byte after it says the same of the pair; a pair that is
// itself a lead is probed with each third byte.
enum class ProbeKind : unsigned char { Refused, Character, Lead };

struct ProbedCode {
    ProbeKind kind;
    unsigned char row;      // Lead: the row of the codes it starts
    unsigned char size;     // Character: bytes of its UTF-8 (a code may stand for two characters)
    char utf8[5];           // a code of longer UTF-8 (LONG_UTF8) leaves the tables unavailable for decoding
};
static_assert(sizeof(ProbedCode) == 8);

constexpr int PROBED_ROWS = 128;  // leads of two bytes, and pairs that lead to a third byte
constexpr unsigned char LONG_UTF8 = 0xFE;  // ProbedCode::size of a character whose UTF-8 does not fit
constexpr unsigned char NOT_PROBED = 0xFF; // ProbedCode::size of what no table can hold

struct ProbedTables {
    bool complete;   // every code probed: the kinds and rows are the converter's
    bool available;  // complete, and every character's UTF-8 held: text is decoded by them
    ProbedCode single[256];
    ProbedCode pairs[PROBED_ROWS][256];
    ProbedCode triples[PROBED_ROWS][256];
};
ProbedTables EUC_JP_TABLES;
std::once_flag EUC_JP_PROBED;
ProbedTables EUC_JISX0213_TABLES;
std::once_flag EUC_JISX0213_PROBED;

constexpr std::size_t PROBE_ROOM = 16;  // of the UTF-8 of one code probed alone; more is refused

// The probe of a code that the converter wrote as the size bytes of
// UTF-8 at utf8.
ProbedCode converted_code(const char* utf8, std::size_t size)
{
    ProbedCode code{};
    if (size == 0) {
        code.kind = ProbeKind::Refused;  // never seen; the caller gives up on tables
        code.size = NOT_PROBED;
        return code;
    }
    if (size > sizeof code.utf8) {
        // Two characters of EUC-JISX0213 (kana and a combining mark).
        code.kind = ProbeKind::Character;
        code.size = LONG_UTF8;
        return code;
    }
    code.kind = ProbeKind::Character;
    code.size = static_cast<unsigned char>(size);
    std::memcpy(code.utf8, utf8, size);
    return code;
}

// What the converter makes of the count bytes alone.
ProbedCode probe_code(iconv_t convert, const unsigned char* bytes, std::size_t count)
{
    char out[PROBE_ROOM];
    char* from = reinterpret_cast<char*>(const_cast<unsigned char*>(bytes));  // iconv's type; it does not write there
    std::size_t from_left = count;
    char* to = out;
    std::size_t to_left = sizeof out;
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    std::size_t result = iconv(convert, &from, &from_left, &to, &to_left);
    ProbedCode code{};
    if (result == static_cast<std::size_t>(-1)) {
        code.kind = errno == EINVAL ? ProbeKind::Lead : ProbeKind::Refused;
        return code;
    }
    return converted_code(out, static_cast<std::size_t>(to - out));
}

// The probes of the 256 codes of a row: prefix (of prefix_size bytes, a
// lead or a pair that leads) and each byte after it, as probe_code gives
// them one by one, in fewer calls of the converter. The codes go in one
// call, each followed by a separator that the converter reads as itself
// (which t.single has shown, else they are probed one by one), and are
// told apart by the separators in what it writes: a code of the encoding
// reads the same before a separator as alone. Where the converter stops,
// at a code that is no character, that code is probed alone, and so are
// those after it until one is a character: such codes come in runs, and
// each would stop a call of many.
void probe_row(iconv_t convert, const ProbedTables& t, const unsigned char* prefix, std::size_t prefix_size,
               ProbedCode* codes)
{
    constexpr unsigned char SEPARATOR = '\n';
    assert(prefix_size <= 2);
    const ProbedCode& alone = t.single[SEPARATOR];
    bool separates = alone.kind == ProbeKind::Character && alone.size == 1 && alone.utf8[0] == '\n';
    const std::size_t stride = prefix_size + 2;
    unsigned char in[256 * 4];
    for (int last = 0; last < 256; ++last) {
        unsigned char* code = in + last * stride;
        std::memcpy(code, prefix, prefix_size);
        code[prefix_size] = static_cast<unsigned char>(last);
        code[prefix_size + 1] = SEPARATOR;
    }
    std::size_t next = 0;
    bool alone_next = !separates;
    while (next < 256) {
        if (alone_next) {
            codes[next] = probe_code(convert, in + next * stride, prefix_size + 1);
            alone_next = !separates || codes[next].kind != ProbeKind::Character;
            next += 1;
            continue;
        }
        char out[256 * 16];  // room for every code as two characters of four bytes each and more
        char* from = reinterpret_cast<char*>(in + next * stride);  // iconv's type; it does not write there
        std::size_t from_left = (256 - next) * stride;
        char* to = out;
        std::size_t to_left = sizeof out;
        iconv(convert, nullptr, nullptr, nullptr, nullptr);
        std::size_t result = iconv(convert, &from, &from_left, &to, &to_left);
        std::size_t taken = (256 - next) * stride - from_left;
        std::size_t whole = taken / stride;  // the codes read, each with its separator
        // Each of them wrote its character and a separator: anything else
        // (a separator within what a code writes, a code that writes
        // nothing) and those codes are probed alone instead.
        std::size_t found = 0;
        const char* at = out;
        bool split = taken % stride == 0;
        while (split && found < whole) {
            const char* end = static_cast<const char*>(std::memchr(at, SEPARATOR, static_cast<std::size_t>(to - at)));
            if (end == nullptr || end == at || static_cast<std::size_t>(end - at) > PROBE_ROOM) {
                split = false;
                break;
            }
            codes[next + found] = converted_code(at, static_cast<std::size_t>(end - at));
            at = end + 1;
            found += 1;
        }
        if (!split || at != to) {
            for (std::size_t i = 0; i < whole; ++i)
                codes[next + i] = probe_code(convert, in + (next + i) * stride, prefix_size + 1);
        }
        next += whole;
        // Where it stopped (a code that is no character, or the room of
        // out full) the next code is probed alone.
        alone_next = result == static_cast<std::size_t>(-1) || !split;
    }
}

// Probes every code of the encoding the C library calls name into t; t
// stays incomplete and unavailable (and decoding goes through the
// converter) if the library has no such converter or the codes do not fit
// the tables, and unavailable if a character's UTF-8 does not fit its
// code (the straight tables are made of it all the same).
void probe_tables(const char* name, ProbedTables& t)
{
    iconv_t convert = iconv_open("UTF-8", name);
    if (convert == reinterpret_cast<iconv_t>(-1))
        return;
    bool fits = true;
    bool long_utf8 = false;
    int pair_rows = 0, triple_rows = 0;
    for (int first = 0; first < 256 && fits; ++first) {
        unsigned char bytes[3] = {static_cast<unsigned char>(first), 0, 0};
        ProbedCode& one = t.single[first];
        one = probe_code(convert, bytes, 1);
        fits = one.size != NOT_PROBED;
        long_utf8 |= one.size == LONG_UTF8;
        if (one.kind != ProbeKind::Lead || !fits)
            continue;
        if (pair_rows == PROBED_ROWS) {
            fits = false;
            break;
        }
        one.row = static_cast<unsigned char>(pair_rows++);
        probe_row(convert, t, bytes, 1, t.pairs[one.row]);
        for (int second = 0; second < 256 && fits; ++second) {
            bytes[1] = static_cast<unsigned char>(second);
            ProbedCode& two = t.pairs[one.row][second];
            fits = two.size != NOT_PROBED;
            long_utf8 |= two.size == LONG_UTF8;
            if (two.kind != ProbeKind::Lead || !fits)
                continue;
            if (triple_rows == PROBED_ROWS) {
                fits = false;
                break;
            }
            two.row = static_cast<unsigned char>(triple_rows++);
            probe_row(convert, t, bytes, 2, t.triples[two.row]);
            for (int third = 0; third < 256 && fits; ++third) {
                const ProbedCode& three = t.triples[two.row][third];
                // A code of four bytes is not among these encodings: a third
                // byte that still leads would be read as refused, so give up.
                fits = three.size != NOT_PROBED && three.kind != ProbeKind::Lead;
                long_utf8 |= three.size == LONG_UTF8;
            }
        }
    }
    iconv_close(convert);
    t.complete = fits;
    t.available = fits && !long_utf8;
}

// Run once each, through decode_to_utf8.
void probe_euc_jp()
{
    probe_tables("EUC-JP", EUC_JP_TABLES);
}

void probe_euc_jisx0213()
{
    probe_tables("EUC-JISX0213", EUC_JISX0213_TABLES);
}

// Appends the UTF-8 of text by the probed tables, as the converter would
// write it, with one UNDECODABLE_BYTE for each byte the converter refuses
// (a lead cut short by the end included), the next byte read after it.
DecodedText decode_with_tables(const ProbedTables& t, const char* text, std::size_t size, std::string& out)
{
    DecodedText decoded;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
    // Room for all but a text of unusual codes (a code of two bytes for
    // two characters); reserved pages cost nothing until written.
    out.reserve(out.size() + size * 2 + 16);
    constexpr std::size_t CHUNK = 4096;
    char chunk[CHUNK + sizeof(ProbedCode::utf8)];
    char* to = chunk;
    std::size_t i = 0;
    while (i < size) {
        if (to >= chunk + CHUNK) {
            out.append(chunk, static_cast<std::size_t>(to - chunk));
            to = chunk;
        }
        const ProbedCode* code = &t.single[in[i]];
        std::size_t length = 1;
        if (code->kind == ProbeKind::Lead) {
            code = i + 1 < size ? &t.pairs[code->row][in[i + 1]] : nullptr;
            length = 2;
            if (code != nullptr && code->kind == ProbeKind::Lead) {
                code = i + 2 < size ? &t.triples[code->row][in[i + 2]] : nullptr;
                length = 3;
            }
        }
        if (code == nullptr || code->kind != ProbeKind::Character) {
            *to++ = static_cast<char>(UNDECODABLE_BYTE);
            decoded.faults += 1;
            i += 1;
            continue;
        }
        // All five bytes: chunk has the room, and one fixed copy is faster.
        std::memcpy(to, code->utf8, sizeof code->utf8);
        to += code->size;
        i += length;
    }
    out.append(chunk, static_cast<std::size_t>(to - chunk));
    return decoded;
}

// Shift-JIS straight from the probed codes, for a line that needs no
// UTF-8: each code's value is what convert_to_sjis makes of the UTF-8 the
// converter writes for it. A value below 0x100 is a one-byte code, one of
// 0x8140 or above a two-byte code, STRAIGHT_LEAD | row a lead whose codes
// are in that row (as in ProbedTables); 0 is a code the caller must take
// the long way: refused, of two characters, of or to an ASCII character,
// or of one that code page 932 does not hold. ASCII is copied, as the
// converter reads it.
constexpr std::uint16_t STRAIGHT_LEAD = 0x0100;  // 0x01 leads no Shift-JIS code

struct StraightTables {
    bool available;  // built from probed tables that the straight way can take
    std::uint16_t single[256];
    std::uint16_t pairs[PROBED_ROWS][256];
    std::uint16_t triples[PROBED_ROWS][256];
};
StraightTables EUC_JP_STRAIGHT;
std::once_flag EUC_JP_STRAIGHT_BUILT;
StraightTables EUC_JISX0213_STRAIGHT;
std::once_flag EUC_JISX0213_STRAIGHT_BUILT;

// The value of a probed code in StraightTables (not for a lead).
std::uint16_t straight_code(const ProbedCode& code, const std::uint16_t* to_sjis)
{
    if (code.kind != ProbeKind::Character || code.size > sizeof code.utf8)
        return 0;
    Utf8Character c = decode_utf8(reinterpret_cast<const unsigned char*>(code.utf8), code.size);
    // Two characters (or no well-formed one), or ASCII where the text's
    // bytes are not (in its UTF-8 or in Shift-JIS): the long way.
    if (c.length != code.size || c.point < 0x80 || c.point >= 0x10000 || to_sjis[c.point] < 0x80)
        return 0;
    return to_sjis[c.point];
}

// Fills s from the probed tables t. s stays unavailable unless ASCII reads
// as itself and no code holds a byte below 0x80 after its first: a line is
// then cut at the same characters in the source as in its UTF-8.
void build_straight(const ProbedTables& t, StraightTables& s)
{
    const std::uint16_t* to_sjis = sjis_codes();
    if (!t.complete || to_sjis == nullptr)
        return;
    for (int first = 0; first < 256; ++first) {
        const ProbedCode& one = t.single[first];
        if (first < 0x80) {
            if (one.kind != ProbeKind::Character || one.size != 1 || one.utf8[0] != static_cast<char>(first))
                return;
            s.single[first] = static_cast<std::uint16_t>(first);
            continue;
        }
        if (one.kind != ProbeKind::Lead) {
            s.single[first] = straight_code(one, to_sjis);
            continue;
        }
        s.single[first] = STRAIGHT_LEAD | one.row;
        for (int second = 0; second < 256; ++second) {
            const ProbedCode& two = t.pairs[one.row][second];
            if (second < 0x80 && two.kind != ProbeKind::Refused)
                return;
            if (two.kind != ProbeKind::Lead) {
                s.pairs[one.row][second] = straight_code(two, to_sjis);
                continue;
            }
            s.pairs[one.row][second] = STRAIGHT_LEAD | two.row;
            for (int third = 0; third < 256; ++third) {
                const ProbedCode& three = t.triples[two.row][third];
                if (third < 0x80 && three.kind != ProbeKind::Refused)
                    return;
                s.triples[two.row][third] = straight_code(three, to_sjis);
            }
        }
    }
    s.available = true;
}

// Run once each, through convert_straight_to_sjis.
void build_euc_jp_straight()
{
    std::call_once(EUC_JP_PROBED, probe_euc_jp);
    build_straight(EUC_JP_TABLES, EUC_JP_STRAIGHT);
}

void build_euc_jisx0213_straight()
{
    std::call_once(EUC_JISX0213_PROBED, probe_euc_jisx0213);
    build_straight(EUC_JISX0213_TABLES, EUC_JISX0213_STRAIGHT);
}

// Converts the character that starts with the byte at in (0x80 or
// above) by the tables s, moving in past it and to past its Shift-JIS;
// false if the tables hold no code for it, or it is cut off by end.
inline bool convert_high(const StraightTables& s, const unsigned char*& in, const unsigned char* end,
                         unsigned char*& to)
{
    unsigned value = s.single[*in];
    std::size_t length = 1;
    if ((value & 0xFF00) == STRAIGHT_LEAD) {
        if (end - in < 2)
            return false;
        value = s.pairs[value & 0xFF][in[1]];
        if (value >= 0x8100) {
            // The most of them: a code of two bytes to a code of two.
            to[0] = static_cast<unsigned char>(value >> 8);
            to[1] = static_cast<unsigned char>(value);
            to += 2;
            in += 2;
            return true;
        }
        length = 2;
        if ((value & 0xFF00) == STRAIGHT_LEAD) {
            if (end - in < 3)
                return false;
            value = s.triples[value & 0xFF][in[2]];
            length = 3;
        }
    }
    if (value == 0)
        return false;
    if (value >= 0x100)
        *to++ = static_cast<unsigned char>(value >> 8);
    *to++ = static_cast<unsigned char>(value & 0xFF);
    in += length;
    return true;
}

// convert_straight_to_sjis by the tables s (available).
long convert_straight(const StraightTables& s, const char* text, std::size_t size, char* out)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = in + size;
    unsigned char* to = reinterpret_cast<unsigned char*>(out);
    while (in < end) {
        unsigned byte = *in;
        if (byte < 0x80) {
            *to++ = static_cast<unsigned char>(byte);
            in += 1;
            continue;
        }
        if (!convert_high(s, in, end, to))
            return -1;
    }
    return static_cast<long>(to - reinterpret_cast<unsigned char*>(out));
}

// convert_straight_line_to_sjis by the tables s (available): the steps of
// convert_straight, which also stops at a LF and notes the low bytes.
long convert_straight_line(const StraightTables& s, const char* text, std::size_t size, char* out,
                           std::size_t* line_size, std::uint32_t* low, std::size_t* low_count)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = in + size;
    unsigned char* to = reinterpret_cast<unsigned char*>(out);
    std::size_t lows = 0;
    while (in < end) {
        unsigned byte = *in;
        if (byte < 0x80) {
            if (byte < 0x40) {
                if (byte == '\n')
                    break;
                low[lows++] = static_cast<std::uint32_t>(to - reinterpret_cast<unsigned char*>(out));
            }
            *to++ = static_cast<unsigned char>(byte);
            in += 1;
            continue;
        }
        if (!convert_high(s, in, end, to))
            return -1;
    }
    *line_size = static_cast<std::size_t>(in - reinterpret_cast<const unsigned char*>(text));
    *low_count = lows;
    return static_cast<long>(to - reinterpret_cast<unsigned char*>(out));
}


}  // namespace

DecodedText decode_to_utf8(SourceEncoding encoding, const char* text, std::size_t size, std::string& out)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
    switch (encoding) {
    case SourceEncoding::Cp932:
        return decode_cp932(text, size, out);
    case SourceEncoding::EucJp:
        std::call_once(EUC_JP_PROBED, probe_euc_jp);
        if (EUC_JP_TABLES.available)
            return decode_with_tables(EUC_JP_TABLES, text, size, out);
        return decode_with_converter("EUC-JP", 1, text, size, out);
    case SourceEncoding::EucJis2004:
        std::call_once(EUC_JISX0213_PROBED, probe_euc_jisx0213);
        if (EUC_JISX0213_TABLES.available)
            return decode_with_tables(EUC_JISX0213_TABLES, text, size, out);
        return decode_with_converter("EUC-JISX0213", 1, text, size, out);
    case SourceEncoding::Utf16: {
        // "UTF-16" takes the byte order from the mark and drops it; without
        // one the C library would take its own byte order.
        bool marked = size >= 2 && ((in[0] == 0xFF && in[1] == 0xFE) || (in[0] == 0xFE && in[1] == 0xFF));
        if (!marked) {
            DecodedText decoded;
            decoded.faults = size > 0 ? 1 : 0;
            if (size > 0)
                out.push_back(static_cast<char>(UNDECODABLE_BYTE));
            return decoded;
        }
        return decode_with_converter("UTF-16", 2, text, size, out);
    }
    case SourceEncoding::Utf8:
        break;
    }
    std::size_t skip = size >= 3 && in[0] == 0xEF && in[1] == 0xBB && in[2] == 0xBF ? 3 : 0;
    out.append(text + skip, size - skip);
    return {};
}

DecodedText decode_by_converter(SourceEncoding encoding, const char* text, std::size_t size, std::string& out)
{
    if (encoding == SourceEncoding::EucJp)
        return decode_with_converter("EUC-JP", 1, text, size, out);
    if (encoding == SourceEncoding::EucJis2004)
        return decode_with_converter("EUC-JISX0213", 1, text, size, out);
    return decode_to_utf8(encoding, text, size, out);
}

long convert_straight_to_sjis(SourceEncoding encoding, const char* text, std::size_t size, char* out)
{
    switch (encoding) {
    case SourceEncoding::EucJp:
        std::call_once(EUC_JP_STRAIGHT_BUILT, build_euc_jp_straight);
        return EUC_JP_STRAIGHT.available ? convert_straight(EUC_JP_STRAIGHT, text, size, out) : -1;
    case SourceEncoding::EucJis2004:
        std::call_once(EUC_JISX0213_STRAIGHT_BUILT, build_euc_jisx0213_straight);
        return EUC_JISX0213_STRAIGHT.available ? convert_straight(EUC_JISX0213_STRAIGHT, text, size, out) : -1;
    case SourceEncoding::Cp932:
    case SourceEncoding::Utf8:
    case SourceEncoding::Utf16:
        break;
    }
    return -1;
}

long convert_straight_line_to_sjis(SourceEncoding encoding, const char* text, std::size_t size, char* out,
                                   std::size_t* line_size, std::uint32_t* low, std::size_t* low_count)
{
    switch (encoding) {
    case SourceEncoding::EucJp:
        std::call_once(EUC_JP_STRAIGHT_BUILT, build_euc_jp_straight);
        return EUC_JP_STRAIGHT.available
                   ? convert_straight_line(EUC_JP_STRAIGHT, text, size, out, line_size, low, low_count)
                   : -1;
    case SourceEncoding::EucJis2004:
        std::call_once(EUC_JISX0213_STRAIGHT_BUILT, build_euc_jisx0213_straight);
        return EUC_JISX0213_STRAIGHT.available
                   ? convert_straight_line(EUC_JISX0213_STRAIGHT, text, size, out, line_size, low, low_count)
                   : -1;
    case SourceEncoding::Cp932:
    case SourceEncoding::Utf8:
    case SourceEncoding::Utf16:
        break;
    }
    return -1;
}
