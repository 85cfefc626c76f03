// Shift-JIS (code page 932) and UTF-8 for the whole project: what the bytes
// of a file are, how they are shown to a person, and how a program gets
// them converted. The one policy:
//
// What the bytes are. One decoding serves the display and the conversions:
// - 0x00-0x7F is ASCII, each byte the character of its code (0x5C the
//   backslash, 0x7E the tilde);
// - 0xA1-0xDF is half-width katakana, U+FF61-U+FF9F;
// - a lead byte (0x81-0x9F, 0xE0-0xFC) and a trail byte (0x40-0x7E,
//   0x80-0xFC) are one double-byte code, whose character is the one the C
//   library's CP932 converter gives it: JIS X 0208 (rows 1-84), the NEC
//   special characters (row 13), the NEC-selected IBM extensions (rows
//   89-92) and the IBM extensions (rows 115-119); the user-defined codes
//   0xF040-0xF9FC are the private-use characters U+E000-U+E757;
// - nothing else is a character. A code that the converter leaves without
//   one (rows 9-12, the lead bytes 0xEB, 0xEC and 0xEF, 0xFC4C on, the
//   gaps between characters) is a pair of bytes with no character; 0x80,
//   0xA0, 0xFD-0xFF, a lead byte before a byte that cannot follow it, and
//   a lead byte that ends the text are single bytes with no character.
//   The pairs with no character are one table, sjis_pairs.h, which every
//   program asks.
//
// Shown to a person (show_sjis, quote_sjis: zelkocheck and the dumps).
// Nothing is refused: a character is written as UTF-8, but what a terminal
// shows as nothing readable is written as the escapes \xNN of its bytes:
// the ASCII controls (0x00-0x1F, 0x7F), the private-use characters (the
// user-defined codes: only a font made for the one machine shows them),
// and every pair or byte with no character; with Quoting::Escaped the
// backslash and the double quote too.
//
// Converted for a program (convert_to_utf8, convert_to_sjis: the library
// and zelkolookup). Nothing is lost or guessed: every character converts,
// controls and user-defined codes included, and what is no character is an
// error that names its offset.
// - Shift-JIS to UTF-8 fails on each pair and byte with no character.
// - UTF-8 to Shift-JIS takes only well-formed UTF-8 (decode_utf8). A
//   character goes to its code; one that code page 932 holds twice goes to
//   the code that the C library's converter writes: JIS X 0208 before row
//   13, row 13 before the IBM extensions, those before rows 89-92. The nine
//   characters that the JIS mapping gives codes which code page 932 gives
//   others go to those codes too, as text from other systems holds them:
//   U+00A5 and U+203E to 0x5C and 0x7E, U+00A2 U+00A3 U+00AC U+2014 U+2016
//   U+2212 U+301C to 0x8191 0x8192 0x81CA 0x815C 0x8161 0x817C 0x8160. Any
//   other character with no code is an error.
//
// The characters are taken from the C library once, on first use; without
// its CP932 converter (sjis_available() false) ASCII is the only
// character: the display escapes every other byte, the conversions fail.
// Every function may be called from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------
// UTF-8

// A character decoded from UTF-8: its code point and its bytes, or a
// length of 0 when the bytes start no well-formed character.
struct Utf8Character {
    char32_t point = 0;
    std::size_t length = 0;
};

// The UTF-8 character at the start of bytes (count of them, count > 0).
// Overlong forms, surrogates (U+D800-U+DFFF), code points past U+10FFFF
// and a character cut short by the end are none.
Utf8Character decode_utf8(const unsigned char* bytes, std::size_t count);

// Writes the UTF-8 form of point (of the Basic Multilingual Plane, not a
// surrogate) at out, which holds the 1 to 3 bytes of that form; returns
// their count.
std::size_t encode_utf8(char32_t point, char* out);

// The index of the first byte of 0x80 or above, or -1 if the bytes are ASCII.
long first_high_byte(const char* bytes, std::size_t count);

// True if every byte of 0x80 or above belongs to a well-formed UTF-8
// character (decode_utf8), and there is at least one: a file saved as
// UTF-8 rather than Shift-JIS. Shift-JIS text hardly ever reads so: its
// lead bytes 0x81-0x9F and its hiragana's trail bytes 0x9F-0xF1 stand
// where UTF-8 cannot have them.
bool reads_as_utf8(const char* bytes, std::size_t count);

// ---------------------------------------------------------------------------
// What Shift-JIS bytes are

enum class SjisKind {
    Character,    // point is the character
    NoCharacter,  // a single byte that is no character
    NoCode,       // a lead and a trail byte whose code has no character
    Cut,          // a lead byte that ends the text
};

struct SjisCharacter {
    char32_t point = 0;      // the character, for SjisKind::Character
    std::size_t length = 0;  // the bytes that stand together: 1, or 2 for a double-byte code
    SjisKind kind = SjisKind::NoCharacter;
};

// What the Shift-JIS text at bytes (count of them, count > 0) starts with,
// as the policy above reads it.
SjisCharacter decode_sjis(const unsigned char* bytes, std::size_t count);

// False when the C library cannot convert from Shift-JIS at all; then
// ASCII is the only character.
bool sjis_available();

// The code that the C library's converter writes for each character of
// the Basic Multilingual Plane, indexed by the character (0: none, else
// one byte below 0x100 or a lead and a trail byte); nullptr where
// sjis_available() is false.
const std::uint16_t* sjis_codes();

// ---------------------------------------------------------------------------
// Shift-JIS shown to a person as UTF-8: the lines and words that a report
// quotes, and the words and heads of the compiled files.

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
// NUL-terminated UTF-8, as the policy above shows them: a character as
// itself (two columns for a double-byte one, one otherwise), the rest as
// \xNN (four columns each). mark is a byte index (count or more for the
// end), for the caret below a line.
Shown show_sjis(const char* bytes, std::size_t count, char* out, Quoting quoting = Quoting::Plain,
                std::size_t mark = 0);

// The same for text that is UTF-8 (a line of a file saved as UTF-8 or
// UTF-16, which a report quotes as what it is): a well-formed character as
// itself (two columns for a wide East Asian one, one otherwise), the rest
// as show_sjis shows what is no character; mark is a byte of the text.
Shown show_utf8(const char* bytes, std::size_t count, char* out, std::size_t mark = 0);

// The byte order of a text saved as UTF-16, told by its byte order mark or,
// without one, by its NULs: ASCII text in UTF-16 has a NUL in every other
// byte, on the side of the high byte. None for anything else: Shift-JIS
// and UTF-8 text hold no NUL.
enum class Utf16Order { None, LittleEndian, BigEndian };
Utf16Order utf16_order(const unsigned char* start, std::size_t count);

// At most QUOTE_BYTES bytes of a word or key, shown as show_sjis does,
// with "..." after them when the bytes are longer; out must hold QUOTE_SIZE.
inline constexpr std::size_t QUOTE_BYTES = 24;
inline constexpr std::size_t QUOTE_SIZE = shown_size(QUOTE_BYTES + 1) + 3;
void quote_sjis(const char* bytes, std::size_t count, char* out);

// ---------------------------------------------------------------------------
// Strict conversion, for a program: Shift-JIS to UTF-8 and back.

enum class TextFault {
    None,
    NoConverter,  // the C library has no CP932 converter: nothing is converted
    NoRoom,       // the character at `at` does not fit the room left
    NotUtf8,      // the bytes at `at` start no well-formed UTF-8 character
    NoSjisCode,   // the character `point` at `at` has no Shift-JIS code
    NotSjisByte,  // the byte at `at` is no Shift-JIS character
    NotSjisPair,  // the two bytes at `at` are a code with no character
    CutSjis,      // the text ends after the lead byte at `at`
};

struct Converted {
    TextFault fault = TextFault::None;
    std::size_t written = 0;  // bytes of out written: the result, or what came before the fault
    std::size_t at = 0;       // offset in the input of the fault
    char32_t point = 0;       // the character of TextFault::NoSjisCode
};

// Converts size bytes of Shift-JIS at sjis into UTF-8 in out, which holds
// room bytes (not NUL-terminated), stopping at the first fault.
Converted convert_to_utf8(const char* sjis, std::size_t size, char* out, std::size_t room);

// The bytes that convert_to_utf8 of the sjis_size bytes at sjis gives,
// when the utf8_size bytes at utf8 begin with them; -1 when they do not or
// the Shift-JIS does not convert. Told without writing the conversion
// anywhere, for a caller that compares a text it holds with one it is sent.
long utf8_prefix(const char* sjis, std::size_t sjis_size, const char* utf8, std::size_t utf8_size);

// The same the other way: size bytes of UTF-8 into Shift-JIS.
Converted convert_to_sjis(const char* utf8, std::size_t size, char* out, std::size_t room);

// Writes what stopped a conversion (converted.fault not None) of the size
// bytes at input as one line of English for a person, without a newline,
// into out: NUL-terminated, cut to its room bytes (room > 0).
void describe_fault(const Converted& converted, const char* input, std::size_t size, char* out, std::size_t room);

// The terminal columns that size bytes of UTF-8 take, as the display of
// Shift-JIS counts them: two for a character with a double-byte code or
// of the wide East Asian blocks, one for any other character, and one for
// each byte that starts no character.
std::size_t utf8_columns(const char* utf8, std::size_t size);
