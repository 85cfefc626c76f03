/*
 * Feeds show_sjis and quote_sjis short byte strings and compares the UTF-8 text, the terminal
 * columns and the column of the mark. Bytes and columns are counted apart, since a kana of two
 * Shift-JIS bytes takes three in UTF-8 but two columns, and an escape takes four of both.
 */
#include "sjis_display.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

TEST(SjisDisplay, ShowsCharactersAndEscapesTheRest)
{
    struct Case {
        const char* why;
        std::string bytes;
        std::size_t mark;
        std::string shown;
        std::size_t columns;
        // For "あい" with mark 3, characters start at bytes 0 and 2; the last start not past the
        // mark is 2, with two columns before it.
        std::size_t before_mark;
    } cases[] = {
        {"ASCII as it is, a backslash too", ":a\\;", 2, ":a\\;", 4, 2},
        {"a double-byte character takes two columns", sjis(":あ;"), 3, ":あ;", 4, 3},
        {"a mark inside a character points at its start", sjis("あい"), 3, "あい", 4, 2},
        {"controls as escapes", std::string("a\t\0b", 4), 3, "a\\x09\\x00b", 10, 9},
        {"a half-width katakana takes one column", "\xB1", 1, "ｱ", 1, 1},
        {"a lead byte without a trail byte", "\x82/", 1, "\\x82/", 5, 4},
        {"a code without a character: both bytes", "\x85\x40", 2, "\\x85\\x40", 8, 8},
        {"a byte that starts nothing", "\xFF", 0, "\\xFF", 4, 0},
        {"a mark past the end: after the last column", sjis("あ"), 9, "あ", 2, 2},
        {"a user-defined code has no readable character", "\xF0\x40", 0, "\\xF0\\x40", 8, 0},
        {"bytes that are no character on their own", "\x80\xA0\xFD", 0, "\\x80\\xA0\\xFD", 12, 0},
        {"a lead byte before a byte that cannot follow it", "\x82 ", 0, "\\x82 ", 5, 0},
    };
    // Without a converter the kana would come out as escapes, and the cases that expect them would
    // fail for that reason alone.
    ASSERT_TRUE(sjis_available());
    for (const auto& c : cases) {
        char out[shown_size(16)];
        Shown shown = show_sjis(c.bytes.data(), c.bytes.size(), out, Quoting::Plain, c.mark);
        EXPECT_EQ(std::string(out, shown.size), c.shown) << c.why;
        EXPECT_EQ(out[shown.size], '\0') << c.why;
        EXPECT_EQ(shown.columns, c.columns) << c.why;
        EXPECT_EQ(shown.columns_before_mark, c.before_mark) << c.why;
    }
}

TEST(SjisDisplay, EscapedQuotingShowsQuotesAndBackslashesAsBytes)
{
    // Words are shown in double quotes: their own quotes must not end them.
    char out[shown_size(4)];
    Shown shown = show_sjis("\"\\YM", 4, out, Quoting::Escaped);
    EXPECT_STREQ(out, "\\x22\\x5CYM");
    // Two escapes of four columns and two letters: 4 + 4 + 1 + 1.
    EXPECT_EQ(shown.columns, 10u);
    show_sjis("\"\\", 2, out);
    EXPECT_STREQ(out, "\"\\");
}

TEST(SjisDisplay, WorstCaseFitsTheRoom)
{
    // Every byte an escape: four bytes of output each, and the NUL.
    char out[shown_size(4)];
    Shown shown = show_sjis("\x01\x01\x01\x01", 4, out);
    // Four escapes make 16 bytes, and with the NUL they fill the 17 of shown_size(4) exactly.
    EXPECT_EQ(shown.size + 1, sizeof out);
    EXPECT_STREQ(out, "\\x01\\x01\\x01\\x01");
}

TEST(SjisDisplay, QuotesCutBetweenCharacters)
{
    char out[QUOTE_SIZE];
    quote_sjis("abc", 3, out);
    EXPECT_STREQ(out, "abc");

    // Twenty-five kana: cut after the thirteenth, whose bytes pass the limit,
    // never inside one.
    std::string kana;
    for (int i = 0; i < 25; ++i)
        kana += sjis("あ");
    quote_sjis(kana.data(), kana.size(), out);
    std::string thirteen;
    // Each kana is two bytes in Shift-JIS, so twelve of them reach the 24 of QUOTE_BYTES and the
    // cut falls there; the rest become "...".
    for (int i = 0; i < 12; ++i)
        thirteen += "あ";
    EXPECT_EQ(std::string(out), thirteen + "...");
}

}  // namespace
