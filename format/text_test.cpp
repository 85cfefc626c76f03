/*
 * Checks the Shift-JIS and UTF-8 functions of text.h with GoogleTest. Small helpers turn the
 * buffer-and-count interfaces into std::string, folding a failed conversion into a text that
 * starts with "error: ", so a case compares results and faults the same way. Tables of spelt-out
 * bytes cover single rules and edges, while the loops over whole code ranges count characters and
 * convert them there and back. Expected UTF-8 in the round trip comes from an encoder written
 * here, so the code under test is not its own judge. The last test repeats the work on eight
 * threads that start together and compares it with a single-threaded run.
 */
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "sjis_bytes.h"

namespace {

// The bytes of the Shift-JIS characters the cases use, spelt out rather
// than converted, since the converter is what is under test.
#define SJIS_A "\x82\xA0"  // あ
// These are macros, not constants, so that they join the literals beside them: ":" SJIS_A ";" is
// the four bytes 3A 82 A0 3B. Joining separate literals also ends a hex escape, which would
// otherwise swallow a following letter or digit that is a hex digit.
#define SJIS_I "\x82\xA2"  // い

// What show_sjis makes of bytes.
std::string shown(const std::string& bytes, Quoting quoting = Quoting::Plain)
{
    // The room is the documented worst case: three bytes give 3 * 4 + 1 = 13, enough for three
    // escapes \xNN and the NUL.
    std::string out(shown_size(bytes.size()), '\0');
    Shown result = show_sjis(bytes.data(), bytes.size(), out.data(), quoting);
    EXPECT_EQ(out[result.size], '\0');
    return out.substr(0, result.size);
}

// The result of a strict conversion, or "error: " and what stopped it.
std::string converted(bool to_sjis, const std::string& text, std::size_t room)
{
    // The room is the caller's choice, so that a case can make it too small on purpose and see
    // TextFault::NoRoom. An empty text with room 0 is valid and gives an empty result.
    std::string out(room, '\0');
    Converted result = to_sjis ? convert_to_sjis(text.data(), text.size(), out.data(), room)
                               : convert_to_utf8(text.data(), text.size(), out.data(), room);
    // written counts the bytes produced. The string is cut to it because the rest of out is
    // filler, and because the result may hold NUL bytes of its own.
    if (result.fault == TextFault::None)
        return out.substr(0, result.written);
    char message[256];
    describe_fault(result, text.data(), text.size(), message, sizeof message);
    // EveryCodeRoundTrips looks for this exact prefix to tell a fault from a result, so the two
    // must change together.
    return std::string("error: ") + message;
}

std::string to_utf8(const std::string& sjis_bytes)
{
    // Three bytes for one is the most a conversion needs: half-width katakana such as 0xB1 becomes
    // EF BD B1, while a double-byte code gives at most three bytes for its two. With this room
    // NoRoom cannot hide another fault.
    return converted(false, sjis_bytes, 3 * sjis_bytes.size());
}

std::string to_sjis(const std::string& utf8)
{
    // Shift-JIS is never longer than the UTF-8 it comes from: ASCII stays one byte, and characters
    // of two or three UTF-8 bytes become one or two. The input's own size is therefore room
    // enough.
    return converted(true, utf8, utf8.size());
}

// The UTF-8 form of a code point, built here rather than by the code under test.
std::string utf8_of(char32_t point)
{
    // U+3042 takes the three-byte branch: 0xE0 | 3 is E3, 0x80 | 0x01 is 81 and 0x80 | 0x02 is 82.
    // The shifts bind tighter than & and |, so point >> 6 & 0x3F masks the shifted value.
    // Surrogates are not refused here, so a caller has to leave them out.
    std::string out;
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
    return out;
}

// The bytes of a code: one byte below 0x100, else lead and trail.
std::string code_bytes(unsigned code)
{
    // 0xB1 gives one byte and 0x82A0 gives 82 A0. The count-and-character constructor keeps code 0
    // as a string of one NUL byte. The code is not checked, so 0x4142 becomes the two ASCII bytes
    // "AB", which callers must tell from a double-byte code.
    if (code < 0x100)
        return std::string(1, static_cast<char>(code));
    return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// ---------------------------------------------------------------------------
// One decoding: the display and the strict conversion on every kind of byte.

TEST(Text, DisplayAndConversionReadTheBytesAlike)
{
    // One input is held against both readers: the display goes on past what is no character, while
    // the conversion stops at the first such place. For 82 7F the lead byte stands alone, so the
    // display writes two escapes and the conversion names the single byte 0x82 at offset 0. Texts
    // with a NUL give their length, since a plain literal would end there.
    struct Case {
        const char* why;
        std::string bytes;
        std::string shown;    // show_sjis, plain quoting
        std::string to_utf8;  // convert_to_utf8, or the error
    } cases[] = {
        {"ASCII", "ab:/;", "ab:/;", "ab:/;"},
        {"ASCII controls: escaped, but converted", std::string("a\t\0\x7F", 4), "a\\x09\\x00\\x7F",
         std::string("a\t\0\x7F", 4)},
        {"half-width katakana", "\xB1\xDF", "ｱﾟ", "ｱﾟ"},
        {"JIS X 0208: hiragana and kanji", SJIS_A "\x8A\xBF", "あ漢", "あ漢"},
        {"JIS X 0208: the wave dash of code page 932", "\x81\x60", "～", "～"},
        {"NEC special characters, row 13", "\x87\x40\x87\x9A", "①∵", "①∵"},
        {"NEC-selected IBM extensions, rows 89-92", "\xED\x40\xEE\xF9", "纊￢", "纊￢"},
        {"IBM extensions, rows 115-119", "\xFA\x40\xFA\x5C\xFC\x4B", "ⅰ纊黑", "ⅰ纊黑"},
        {"the first user-defined code: escaped, but converted to private use", "\xF0\x40", "\\xF0\\x40",
         "\xEE\x80\x80"},
        {"the last user-defined code", "\xF9\xFC", "\\xF9\\xFC", "\xEE\x9D\x97"},
        {"a code in rows 9-12, which hold no character", "\x85\x40", "\\x85\\x40",
         "error: the bytes 0x85 0x40 at offset 0 are no Shift-JIS character"},
        {"a code of lead byte 0xEB, which holds none", "a\xEB\x9F", "a\\xEB\\x9F",
         "error: the bytes 0xEB 0x9F at offset 1 are no Shift-JIS character"},
        {"the code after the last IBM extension", "\xFC\x4C", "\\xFC\\x4C",
         "error: the bytes 0xFC 0x4C at offset 0 are no Shift-JIS character"},
        {"a lead byte that ends the text", "a\x82", "a\\x82",
         "error: the text ends inside a double-byte Shift-JIS character at offset 1"},
        {"a lead byte before a byte that cannot follow it: the lead alone", "\x82 ", "\\x82 ",
         "error: the byte 0x82 at offset 0 is no Shift-JIS character"},
        {"a lead byte before 0x7F", "\x82\x7F", "\\x82\\x7F",
         "error: the byte 0x82 at offset 0 is no Shift-JIS character"},
        {"0x80", "\x80" "a", "\\x80a", "error: the byte 0x80 at offset 0 is no Shift-JIS character"},
        {"0xA0", "\xA0", "\\xA0", "error: the byte 0xA0 at offset 0 is no Shift-JIS character"},
        {"0xFD, 0xFE and 0xFF", "\xFD\xFE\xFF", "\\xFD\\xFE\\xFF",
         "error: the byte 0xFD at offset 0 is no Shift-JIS character"},
        {"nothing", "", "", ""},
    };
    // Without the converter ASCII is the only character and most rows below would fail for that
    // one reason, so the test ends here instead.
    ASSERT_TRUE(sjis_available());
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.bytes), c.shown) << c.why;
        EXPECT_EQ(to_utf8(c.bytes), c.to_utf8) << c.why;
    }
}

TEST(Text, DecodesEveryCodeOnce)
{
    // The areas of code page 932, counted: a table built wrongly loses or
    // gains codes.
    struct Area {
        // first and last are plain numbers, so a range also runs over trail bytes that cannot
        // occur; the loop sorts those out. The user-defined area shows how a count arises: ten
        // lead bytes (0xF0-0xF9) times 188 trail bytes (63 in 0x40-0x7E, 125 in 0x80-0xFC) is
        // 1880.
        const char* why;
        unsigned first, last;  // codes
        int characters;
    } areas[] = {
        {"half-width katakana", 0xA1, 0xDF, 63},
        {"rows 1-8 (symbols, letters, kana)", 0x8140, 0x84FC, 524},
        {"rows 9-12", 0x8540, 0x86FC, 0},
        {"row 13, the NEC special characters", 0x8740, 0x879E, 83},
        {"rows 16-84, the kanji of JIS X 0208", 0x889F, 0xEAA4, 6355},
        {"rows 85-88", 0xEB40, 0xECFC, 0},
        {"rows 89-92, the NEC-selected IBM extensions", 0xED40, 0xEEFC, 374},
        {"rows 93-94", 0xEF40, 0xEFFC, 0},
        {"rows 95-114, the user-defined codes", 0xF040, 0xF9FC, 1880},
        {"rows 115-119, the IBM extensions", 0xFA40, 0xFC4B, 388},
        {"after them", 0xFC4C, 0xFCFC, 0},
    };
    for (const auto& area : areas) {
        int characters = 0;
        for (unsigned code = area.first; code <= area.last; ++code) {
            std::string bytes = code_bytes(code);
            SjisCharacter c = decode_sjis(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
            unsigned trail = code & 0xFF;
            // Only the kanji area crosses this gap: its codes run from lead 0x9F to 0xE0, and the
            // values between are not lead bytes but mostly half-width katakana, which would decode
            // as one byte.
            if (code >= 0x100 && !is_lead_byte(static_cast<unsigned char>(code >> 8)))
                continue;  // between 0x9FFC and 0xE040
            // A value such as 0x817F has a lead byte but no valid trail byte. The lead must then
            // be reported alone, with length 1, so that the byte after it is read afresh and not
            // lost.
            if (code >= 0x100 && !(trail >= 0x40 && trail <= 0xFC && trail != 0x7F)) {
                EXPECT_EQ(c.length, 1u) << std::hex << code;  // the lead byte alone
                EXPECT_EQ(c.kind, SjisKind::NoCharacter) << std::hex << code;
                continue;
            }
            EXPECT_EQ(c.length, bytes.size()) << std::hex << code;
            if (c.kind == SjisKind::Character) {
                ++characters;
                EXPECT_NE(c.point, 0u) << std::hex << code;
                bool private_use = c.point >= 0xE000 && c.point <= 0xF8FF;
                // Equality checks both directions: a user-defined code must give a private-use
                // character, and no code of another area may give one.
                EXPECT_EQ(private_use, code >= 0xF040 && code <= 0xF9FC) << std::hex << code;
            } else {
                // A valid pair without a character keeps its length of 2 and is told as NoCode,
                // unlike the lead byte alone above, which is NoCharacter with length 1.
                EXPECT_EQ(c.kind, code < 0x100 ? SjisKind::NoCharacter : SjisKind::NoCode) << std::hex << code;
            }
        }
        EXPECT_EQ(characters, area.characters) << area.why;
    }
}

// ---------------------------------------------------------------------------
// UTF-8

TEST(Text, DecodesWellFormedUtf8Only)
{
    // The rows stand on both sides of each limit. The largest overlong forms carry values that fit
    // one byte less: C1 BF would be 0x7F, E0 9F BF 0x7FF and F0 8F BF BF 0xFFFF. ED A0 80 would be
    // U+D800 and F4 90 80 80 U+110000, the first values past what is allowed.
    struct Case {
        const char* why;
        std::string bytes;
        char32_t point;
        std::size_t length;  // 0: no character
    } cases[] = {
        {"one byte", "a", 'a', 1},
        {"the last byte of one", "\x7F", 0x7F, 1},
        {"the first of two bytes", "\xC2\x80", 0x80, 2},
        {"the last of two bytes", "\xDF\xBF", 0x7FF, 2},
        {"the first of three bytes", "\xE0\xA0\x80", 0x800, 3},
        {"the last before the surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
        {"the first after the surrogates", "\xEE\x80\x80", 0xE000, 3},
        {"the last of three bytes", "\xEF\xBF\xBF", 0xFFFF, 3},
        {"the first of four bytes", "\xF0\x90\x80\x80", 0x10000, 4},
        {"the last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"only the first character counts", "\xE3\x81\x82z", 0x3042, 3},
        {"overlong, two bytes", "\xC0\xAF", 0, 0},
        {"overlong, two bytes, the largest", "\xC1\xBF", 0, 0},
        {"overlong, three bytes", "\xE0\x80\xAF", 0, 0},
        {"overlong, three bytes, the largest", "\xE0\x9F\xBF", 0, 0},
        {"overlong, four bytes", "\xF0\x8F\xBF\xBF", 0, 0},
        {"the first surrogate", "\xED\xA0\x80", 0, 0},
        {"the last surrogate", "\xED\xBF\xBF", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"a lead byte past 0xF4", "\xF5\x80\x80\x80", 0, 0},
        {"0xFF", "\xFF", 0, 0},
        {"a trail byte alone", "\x80", 0, 0},
        {"cut short after two of three", "\xE3\x81", 0, 0},
        {"cut short after three of four", "\xF0\x9F\x98", 0, 0},
        {"a byte that is no trail byte", "\xE3\x41\x82", 0, 0},
        {"a bad last trail byte", "\xF0\x9F\x98\xC0", 0, 0},
    };
    for (const auto& c : cases) {
        Utf8Character got = decode_utf8(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(got.length, c.length) << c.why;
        // A length of 0 is what says that there is no character; point has no promised meaning
        // then, so it is left unchecked.
        if (c.length > 0) {
            EXPECT_EQ(got.point, c.point) << c.why;
        }
    }
}

TEST(Text, TellsUtf8FromShiftJis)
{
    // The answer rests on form alone. E6 84 A6 could also be a lead byte, a trail byte and a
    // half-width katakana, yet it counts as UTF-8. B1 B2 does not, since both bytes can only
    // continue a UTF-8 character, and pure ASCII gives false because nothing in it decides.
    struct Case {
        const char* why;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"Japanese in UTF-8", ":あい;/漢字/", true},
        {"the same in Shift-JIS", ":" SJIS_A SJIS_I ";/\x8A\xBF\x8E\x9A/", false},
        {"ASCII alone shows nothing", ":ab;/x/", false},
        {"three bytes that are one UTF-8 character, whatever they might mean in Shift-JIS",
         "\xE6\x84\xA6", true},
        {"a lead without its trail bytes", "\xE3\x81", false},
        {"an overlong form", "\xE0\x80\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"a four-byte character", "\xF0\x9F\x98\x80", true},
        {"half-width katakana in Shift-JIS", "\xB1\xB2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reads_as_utf8(c.bytes.data(), c.bytes.size()), c.utf8) << c.why;
}

TEST(Text, FindsTheFirstByteAboveAscii)
{
    EXPECT_EQ(first_high_byte(":ab;/x/", 7), -1);
    // The result is a byte index counted from 0: the colon and the letter come before the lead
    // byte, so it is 2.
    EXPECT_EQ(first_high_byte(":a\x82\xA0", 4), 2);
}

// ---------------------------------------------------------------------------
// Display

TEST(Text, ShowsColumnsAndTheMark)
{
    // mark is a byte index while before_mark counts columns. In あい byte 3 is the second half of い,
    // so the mark falls back to that character's start, after the two columns of あ. In "a\t\0b"
    // byte 3 is the b, after 1 + 4 + 4 = 9 columns.
    struct Case {
        const char* why;
        std::string bytes;
        std::size_t mark;
        std::string shown;
        std::size_t columns;
        std::size_t before_mark;
    } cases[] = {
        {"ASCII as it is, a backslash too", ":a\\;", 2, ":a\\;", 4, 2},
        {"a double-byte character takes two columns", ":" SJIS_A ";", 3, ":あ;", 4, 3},
        {"a mark inside a character points at its start", SJIS_A SJIS_I, 3, "あい", 4, 2},
        {"controls as escapes", std::string("a\t\0b", 4), 3, "a\\x09\\x00b", 10, 9},
        {"a half-width katakana takes one column", "\xB1", 1, "ｱ", 1, 1},
        {"a lead byte without a trail byte", "\x82/", 1, "\\x82/", 5, 4},
        {"a code without a character: both bytes", "\x85\x40", 2, "\\x85\\x40", 8, 8},
        {"a byte that starts nothing", "\xFF", 0, "\\xFF", 4, 0},
        {"a mark past the end: after the last column", SJIS_A, 9, "あ", 2, 2},
        {"a user-defined code has no readable character", "\xF0\x40", 0, "\\xF0\\x40", 8, 0},
        {"bytes that are no character on their own", "\x80\xA0\xFD", 0, "\\x80\\xA0\\xFD", 12, 0},
        {"a lead byte before a byte that cannot follow it", "\x82 ", 0, "\\x82 ", 5, 0},
    };
    for (const auto& c : cases) {
        // The buffer is sized for inputs of up to 16 bytes; a longer case needs a larger number
        // here, since show_sjis is not told how much room it has.
        char out[shown_size(16)];
        Shown shown = show_sjis(c.bytes.data(), c.bytes.size(), out, Quoting::Plain, c.mark);
        EXPECT_EQ(std::string(out, shown.size), c.shown) << c.why;
        EXPECT_EQ(out[shown.size], '\0') << c.why;
        EXPECT_EQ(shown.columns, c.columns) << c.why;
        EXPECT_EQ(shown.columns_before_mark, c.before_mark) << c.why;
    }
}

TEST(Text, ShowsUtf8AsItIs)
{
    // Here a wide character spans three or four bytes but still takes two columns, so bytes and
    // columns drift apart. C2 85 is well-formed UTF-8 for U+0085, yet it is a control that shows
    // nothing readable, so both of its bytes are escaped: 2 * 4 = 8 columns.
    struct Case {
        const char* why;
        std::string bytes;
        std::size_t mark;
        std::string shown;
        std::size_t columns;
        std::size_t before_mark;
    } cases[] = {
        {"a wide character takes two columns, the mark inside it its start", ":\xE3\x81\x82;", 3, ":あ;", 4, 1},
        {"ASCII and a narrow character take one", "a\xC3\xA9", 2, "aé", 2, 1},
        {"a character past the BMP", "\xF0\xA0\xAE\xB7", 0, "𠮷", 2, 0},
        {"controls and bytes that start no character as escapes", std::string("\t\x82\0", 3), 2, "\\x09\\x82\\x00", 12, 8},
        {"a C1 control", "\xC2\x85", 0, "\\xC2\\x85", 8, 0},
    };
    for (const auto& c : cases) {
        // As above, 16 input bytes are the limit for a case, because show_utf8 gets no size for
        // out either.
        char out[shown_size(16)];
        Shown shown = show_utf8(c.bytes.data(), c.bytes.size(), out, c.mark);
        EXPECT_EQ(std::string(out, shown.size), c.shown) << c.why;
        EXPECT_EQ(shown.columns, c.columns) << c.why;
        EXPECT_EQ(shown.columns_before_mark, c.before_mark) << c.why;
    }
}

TEST(Text, TellsUtf16ByItsMarkOrItsNuls)
{
    // The side of the NULs gives the order: a colon is 3A 00 in little-endian text, which puts
    // NULs at odd indexes, and 00 3A in big-endian text, which puts them at even ones. Lengths are
    // given so that a NUL does not end the string early.
    struct Case {
        const char* why;
        std::string bytes;
        Utf16Order order;
    } cases[] = {
        {"the little-endian mark", "\xFF\xFE", Utf16Order::LittleEndian},
        {"the big-endian mark", "\xFE\xFF", Utf16Order::BigEndian},
        {"ASCII in little-endian UTF-16", std::string(":\0a\0;\0/\0", 8), Utf16Order::LittleEndian},
        {"ASCII in big-endian UTF-16", std::string("\0:\0a\0;\0/", 8), Utf16Order::BigEndian},
        {"Shift-JIS", ":" SJIS_A ";/x/", Utf16Order::None},
        {"a NUL or two in a Shift-JIS line", std::string(":a\0b;/\0x/", 10), Utf16Order::None},
        {"one byte", "\0", Utf16Order::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf16_order(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()), c.order)
            << c.why;
    }
}

TEST(Text, EscapedQuotingShowsQuotesAndBackslashesAsBytes)
{
    // Words are shown in double quotes: their own quotes must not end them.
    char out[shown_size(4)];
    // The four bytes are a quote, a backslash, Y and M. The first two become escapes of four
    // columns each and the letters take one each, hence 4 + 4 + 1 + 1 = 10.
    Shown shown = show_sjis("\"\\YM", 4, out, Quoting::Escaped);
    EXPECT_STREQ(out, "\\x22\\x5CYM");
    EXPECT_EQ(shown.columns, 10u);
    show_sjis("\"\\", 2, out);
    EXPECT_STREQ(out, "\"\\");
}

TEST(Text, WorstCaseFitsTheRoom)
{
    // Every byte an escape: four bytes of output each, and the NUL.
    char out[shown_size(4)];
    Shown shown = show_sjis("\x01\x01\x01\x01", 4, out);
    // Four escapes make 16 bytes and the NUL the seventeenth, which is shown_size(4) exactly: the
    // formula has nothing to spare, so lowering it would overrun such a buffer.
    EXPECT_EQ(shown.size + 1, sizeof out);
    EXPECT_STREQ(out, "\\x01\\x01\\x01\\x01");
}

TEST(Text, QuotesCutBetweenCharacters)
{
    // quote_sjis gets no room argument, so the buffer must be QUOTE_SIZE: shown_size(25) + 3 = 104
    // bytes, which includes the dots.
    char out[QUOTE_SIZE];
    quote_sjis("abc", 3, out);
    EXPECT_STREQ(out, "abc");

    // Twenty-five kana: cut after the thirteenth, whose bytes pass the limit,
    // never inside one.
    std::string kana;
    for (int i = 0; i < 25; ++i)
        kana += SJIS_A;
    quote_sjis(kana.data(), kana.size(), out);
    std::string thirteen;
    // Twelve kana of two bytes each come to QUOTE_BYTES, 24 bytes, and so are what is expected
    // before the dots.
    for (int i = 0; i < 12; ++i)
        thirteen += "あ";
    EXPECT_EQ(std::string(out), thirteen + "...");
}

// ---------------------------------------------------------------------------
// Strict conversion

TEST(Text, CharactersGoBothWays)
{
    // A row is checked in both directions, so it may hold only characters whose code decodes to
    // that same character. Those that come back as another character belong in the next test.
    struct Case {
        const char* why;
        std::string utf8, sjis;
    } cases[] = {
        {"nothing", "", ""},
        {"ASCII", "CR/ab", "CR/ab"},
        {"hiragana and kanji", "かい会", "\x82\xA9\x82\xA2\x89\xEF"},
        {"half-width katakana: one byte for three", "ｱｲ", "\xB1\xB2"},
        {"full-width letters and the wave dash of code page 932", "Ａ～", "\x82\x60\x81\x60"},
        {"a NEC special character", "①", "\x87\x40"},
        {"a user-defined code and its private-use character", "\xEE\x80\x81", "\xF0\x41"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_sjis(c.utf8), c.sjis) << c.why;
        EXPECT_EQ(to_utf8(c.sjis), c.utf8) << c.why;
    }
}

TEST(Text, ACharacterHeldTwiceGoesToOneCode)
{
    // Only the way to Shift-JIS is checked, since several rows do not return: the wave dash U+301C
    // goes to 81 60, which decodes to the full-width tilde U+FF5E.
    struct Case {
        const char* why;
        std::string utf8, sjis;
    } cases[] = {
        {"JIS X 0208 before row 13 and the IBM extensions", "∵", "\x81\xE6"},
        {"JIS X 0208 before rows 89-92 and the IBM extensions", "￢", "\x81\xCA"},
        {"row 13 before the IBM extensions", "Ⅰ", "\x87\x54"},
        {"the IBM extensions before rows 89-92", "ⅰ纊", "\xFA\x40\xFA\x5C"},
        {"the JIS mapping's wave dash, minus and double bar", "〜−‖", "\x81\x60\x81\x7C\x81\x61"},
        {"the JIS mapping's dash, cent, pound and not sign", "—¢£¬", "\x81\x5C\x81\x91\x81\x92\x81\xCA"},
        {"the yen sign and the overline: the ASCII bytes", "¥‾", "\\~"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_sjis(c.utf8), c.sjis) << c.why;
}

TEST(Text, WhatTheOtherSideDoesNotHoldIsAnError)
{
    // Offsets count bytes, not characters: か takes three, so the emoji after it is at offset 3.
    // U+E758 is the first character past the 1880 user-defined ones, since 1880 is 0x758 and they
    // start at U+E000.
    struct Case {
        const char* why;
        std::string utf8;
        const char* error;
    } cases[] = {
        {"an emoji", "か😀", "the character U+1F600 at offset 3 has no Shift-JIS code"},
        {"a hangul syllable", "한", "the character U+D55C at offset 0 has no Shift-JIS code"},
        {"a tag character", "a\xF3\xA0\x80\x81", "the character U+E0001 at offset 1 has no Shift-JIS code"},
        {"a private-use character past the user-defined codes", "\xEE\x9D\x98",
         "the character U+E758 at offset 0 has no Shift-JIS code"},
        {"a byte that starts no UTF-8 character", "a\xFF", "the text is not UTF-8: byte 0xFF at offset 1 starts no character"},
        {"a UTF-8 character cut short", "\xE3\x81", "the text is not UTF-8: byte 0xE3 at offset 0 starts no character"},
        {"an overlong form", "\xE0\x80\xAF", "the text is not UTF-8: byte 0xE0 at offset 0 starts no character"},
        {"a surrogate", "\xED\xA0\x80", "the text is not UTF-8: byte 0xED at offset 0 starts no character"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "the text is not UTF-8: byte 0xF4 at offset 0 starts no character"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_sjis(c.utf8), std::string("error: ") + c.error) << c.why;
    // あ takes three of the four bytes of room and い needs three more, so the conversion stops
    // before い, at input byte 2. A character is written whole or not at all.
    EXPECT_EQ(converted(false, SJIS_A SJIS_I, 4),
              "error: the converted text does not fit its room (stopped at byte 2 of 4)");
    // The a leaves one byte of room, but あ needs two in Shift-JIS, so the stop is at byte 1 of the
    // four bytes of input.
    EXPECT_EQ(converted(true, "aあ", 2), "error: the converted text does not fit its room (stopped at byte 1 of 4)");
    EXPECT_EQ(converted(true, "ab", 1), "error: the converted text does not fit its room (stopped at byte 1 of 2)");
}

TEST(Text, RoomForEveryByteGivesWhatTightRoomGives)
{
    // With room for two bytes of each, the common characters go another
    // way: where it stops, what follows must convert as before.
    struct Case {
        const char* why;
        std::string utf8;
    } cases[] = {
        {"kana, kanji and ASCII mixed", ":かな;/漢字/ab/ｱ/\r"},
        {"an emoji after kana", "か😀い"},
        {"a two-byte character, then kana", "あ¥〜ab"},
        {"a character of three bytes with no code", "あ한い"},
        {"a character of three bytes whose lead the short way leaves", "あ\xE0\xA0\x80"},
        {"a byte that starts no UTF-8 character after kana", "aあ\xFFい"},
        {"a surrogate after kana", "あ\xED\xA0\x80"},
        {"a character cut short at the end", "あい\xE3\x81"},
        {"a continuation byte missing inside", "あ\xE3\x41\x82い"},
    };
    for (const auto& c : cases) {
        // The input's size is enough for any result but less than two bytes for each input byte;
        // the second buffer offers just that. Both runs must agree on the fault, its offset, its
        // character and the bytes written before it.
        std::string tight(c.utf8.size(), '\0');
        std::string roomy(2 * c.utf8.size(), '\0');
        Converted a = convert_to_sjis(c.utf8.data(), c.utf8.size(), tight.data(), tight.size());
        Converted b = convert_to_sjis(c.utf8.data(), c.utf8.size(), roomy.data(), roomy.size());
        EXPECT_EQ(a.fault, b.fault) << c.why;
        EXPECT_EQ(a.at, b.at) << c.why;
        EXPECT_EQ(a.point, b.point) << c.why;
        ASSERT_EQ(a.written, b.written) << c.why;
        EXPECT_EQ(tight.substr(0, a.written), roomy.substr(0, b.written)) << c.why;
    }
}

// The rank of a code among those of one character: the lowest wins.
int preference(unsigned code)
{
    // ∵ has the codes 0x81E6 (rank 0) and 0x879A (rank 1), so 0x81E6 wins. Leads 0xFA and above
    // rank 2, and 0xED and 0xEE rank 3. This order has to match the one that convert_to_sjis
    // follows.
    unsigned lead = code >> 8;
    return lead == 0x87 ? 1 : lead >= 0xFA ? 2 : lead == 0xED || lead == 0xEE ? 3 : 0;
}

TEST(Text, EveryCodeRoundTrips)
{
    // Shift-JIS to UTF-8 and back: the code itself, or the code that wins
    // the same character.
    std::vector<bool> decoded(0x10000);
    int codes = 0;
    for (unsigned code = 0x80; code <= 0xFCFC; ++code) {
        std::string bytes = code_bytes(code);
        SjisCharacter c = decode_sjis(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        // This also drops the numbers that are no code: 0x4142 decodes as the single byte A, and
        // 0xB140 as one katakana, so their length of 1 differs from the two bytes built.
        if (c.kind != SjisKind::Character || c.length != bytes.size())
            continue;
        ++codes;
        decoded[c.point] = true;
        std::string utf8 = to_utf8(bytes);
        ASSERT_EQ(utf8, utf8_of(c.point)) << std::hex << code;
        std::string back = to_sjis(utf8);
        if (back != bytes) {
            // A code that does not come back as itself has lost to a double-byte code. The size
            // check also stops the test on an "error: " text before its first two characters are
            // taken for a code.
            ASSERT_EQ(back.size(), 2u) << std::hex << code;
            // The casts matter where char is signed: 0x81 would widen to 0xFFFFFF81 and spoil the
            // code put together here.
            unsigned winner = static_cast<unsigned char>(back[0]) << 8 | static_cast<unsigned char>(back[1]);
            EXPECT_EQ(to_utf8(back), utf8) << std::hex << code;
            // The comparison is strict, so two codes of equal rank for one character would fail as
            // well.
            EXPECT_LT(preference(winner), preference(code)) << std::hex << code;
        }
    }
    // 63 half-width katakana and the double-byte areas counted in DecodesEveryCodeOnce: 524 + 83 +
    // 6355 + 374 + 1880 + 388 = 9604.
    EXPECT_EQ(codes, 63 + 9604);

    // UTF-8 to Shift-JIS and back: exactly the characters that some code
    // decodes to, and the nine of the JIS mapping, have a code; each comes
    // back as itself, those nine as the character of their code.
    const char32_t JIS_MAPPING[] = {0x00A2, 0x00A3, 0x00A5, 0x00AC, 0x2014, 0x2016, 0x203E, 0x2212, 0x301C};
    for (char32_t point = 0x80; point <= 0x10FFFF; ++point) {
        if (point >= 0xD800 && point <= 0xDFFF)
            continue;
        std::string utf8 = utf8_of(point);
        std::string sjis_bytes = to_sjis(utf8);
        // A real result is one or two bytes here, so it cannot be mistaken for the seven-character
        // prefix.
        bool has_code = sjis_bytes.rfind("error: ", 0) != 0;
        bool jis_mapping = std::find(std::begin(JIS_MAPPING), std::end(JIS_MAPPING), point) != std::end(JIS_MAPPING);
        // The range test must come first: decoded has 0x10000 entries, while point runs on to
        // 0x10FFFF.
        bool is_decoded = point < 0x10000 && decoded[point];
        ASSERT_EQ(has_code, is_decoded || jis_mapping) << std::hex << static_cast<unsigned long>(point);
        if (!has_code)
            continue;
        // The nine do not return: U+00A5 goes to 0x5C, which decodes to the backslash.
        if (jis_mapping)
            EXPECT_NE(to_utf8(sjis_bytes), utf8) << std::hex << static_cast<unsigned long>(point);
        else
            EXPECT_EQ(to_utf8(sjis_bytes), utf8) << std::hex << static_cast<unsigned long>(point);
    }
}

// ---------------------------------------------------------------------------
// Threads

// Every character of code page 932 and every kind of byte that is none,
// in lines of 64 bytes.
std::vector<std::string> mixed_lines()
{
    std::string all;
    for (unsigned code = 0; code <= 0xFCFC; ++code) {
        // Single bytes fill the first 256 bytes, four whole lines. A full set of trail values
        // 0x40-0xFF then gives 192 pairs or 384 bytes for a lead, six whole lines, so no pair
        // built here is split by the cut at 64. Values such as trail 0x7F or lead 0xA0 are kept on
        // purpose, as bytes that are no character.
        if (code < 0x100 || ((code >> 8) >= 0x81 && (code & 0xFF) >= 0x40))
            all += code_bytes(code);
    }
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < all.size(); at += 64)
        lines.push_back(all.substr(at, 64));
    return lines;
}

// Each line shown, converted to UTF-8, and that converted back.
std::vector<std::string> results_of(const std::vector<std::string>& lines)
{
    std::vector<std::string> results;
    for (const std::string& line : lines) {
        // For a line that does not convert this is the "error: " text. It goes through the later
        // steps like any other and utf8_prefix gives -1, which is still a result that the threads
        // can be compared on.
        std::string utf8 = to_utf8(line);
        results.push_back(shown(line, Quoting::Escaped));
        results.push_back(utf8);
        results.push_back(to_sjis(utf8));
        results.push_back(std::to_string(utf8_prefix(line.data(), line.size(), utf8.data(), utf8.size())));
    }
    return results;
}

// utf8_prefix is convert_to_utf8 and a compare: every code, every byte
// that is none, and a text that goes on, differs or stops short.
TEST(Text, TellsTheUtf8OfShiftJisWithoutWritingIt)
{
    for (const std::string& line : mixed_lines()) {
        std::string out(line.size() * 3, '\0');
        Converted converted = convert_to_utf8(line.data(), line.size(), out.data(), out.size());
        std::string utf8 = out.substr(0, converted.written);
        // The text here equals what was converted before the fault, so it agrees as far as it
        // goes; the answer must still be -1, because the Shift-JIS as a whole does not convert.
        if (converted.fault != TextFault::None) {
            EXPECT_EQ(utf8_prefix(line.data(), line.size(), utf8.data(), utf8.size()), -1) << shown(line);
            continue;
        }
        long whole = static_cast<long>(utf8.size());
        std::string longer = utf8 + "\xE3\x81\x82/";
        EXPECT_EQ(utf8_prefix(line.data(), line.size(), longer.data(), longer.size()), whole) << shown(line);
        // One byte short of the whole conversion is no match, even though the bytes present agree.
        EXPECT_EQ(utf8_prefix(line.data(), line.size(), utf8.data(), utf8.size() - 1), -1) << shown(line);
        // Flipping the lowest bit changes exactly one byte, at the start, the middle or the end of
        // the prefix. The longer text is used so that -1 can come only from the difference and not
        // from a lack of bytes.
        for (std::size_t at : {std::size_t{0}, utf8.size() / 2, utf8.size() - 1}) {
            std::string other = longer;
            other[at] = static_cast<char>(other[at] ^ 0x01);
            EXPECT_EQ(utf8_prefix(line.data(), line.size(), other.data(), other.size()), -1) << shown(line) << " at " << at;
        }
    }
    // An empty text gives 0, a match of no bytes, which must stay distinct from -1. The yen sign
    // and wave dash rows show that the comparison follows the way to UTF-8 alone: that
    // convert_to_sjis accepts those characters for the same codes does not count.
    struct {
        const char* why;
        std::string sjis, utf8;
        long prefix;
    } const CASES[] = {
        {"nothing is the prefix of anything", "", "abc", 0},
        {"ASCII, then more", "a;/", "a;/b", 3},
        {"a yen sign is not the backslash its code gives back", "\x5C", "\xC2\xA5", -1},
        {"a wave dash is not the full-width tilde of its code", "\x81\x60", "\xE3\x80\x9C", -1},
        {"a half-width katakana, three bytes of UTF-8", "\xB1", "\xEF\xBD\xB1", 1 * 3},
        {"a Greek letter, two", "\x83\xBF", "\xCE\xB1", 2},
        {"a lead byte last", "a\x82", "a\xE3\x81\x82", -1},
        {"a pair that names no character", "\x85\x40", "\xEF\xBF\xBD", -1},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(utf8_prefix(c.sjis.data(), c.sjis.size(), c.utf8.data(), c.utf8.size()), c.prefix) << c.why;
}

TEST(Text, ThreadsConvertingAtOnceGetWhatOneGets)
{
    // The threads start together, so that they also race to build the
    // tables on first use (this test runs in a process of its own).
    const std::vector<std::string> lines = mixed_lines();
    constexpr int THREADS = 8;
    // Each thread writes its own element and the lines are only read, so neither needs a lock.
    std::vector<std::string> got[THREADS];
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // t is captured by value because the loop goes on changing it; the rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            // The threads spin until the last of the eight has counted itself in, so none begins
            // converting while another has yet to start.
            while (ready.load() < THREADS) {
            }
            got[t] = results_of(lines);
        });
    }
    // Joining must come before got is read: it makes the threads' writes complete and visible
    // here.
    for (std::thread& thread : threads)
        thread.join();
    // The single-threaded run has to come last. Done before the threads start, it would build the
    // tables for them and leave no race on first use to test.
    std::vector<std::string> alone = results_of(lines);
    for (int t = 0; t < THREADS; ++t)
        EXPECT_TRUE(got[t] == alone) << "thread " << t;
}

}  // namespace
