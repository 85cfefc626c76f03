/*
 * Checks remake_dictionary through its public result alone, with small dictionaries written as
 * UTF-8 text and compared as bytes. One test covers joining and order, one the splitting of a long
 * entry, and a table of cases the verdicts with the fields that go with each.
 */
#include "dictionary_remake.h"

#include <gtest/gtest.h>

#include <string>

#include "entry_line.h"
#include "test_support.h"

namespace {

// The result owns its bytes, so it may outlive the local buffer passed in.
Remade remade_of(const std::string& text)
{
    std::string bytes = sjis(crlf(text));
    return remake_dictionary(bytes.data(), bytes.size());
}

TEST(DictionaryRemake, JoinsReadingsInRowOrderWordsFirstSeen)
{
    // Rows run in descending byte order: ん (82 F1), か (82 A9), then あい before あ, since a reading
    // sorts after the longer ones it starts. The second あい adds 哀 behind 愛 and 藍, and its repeated
    // 愛 is dropped.
    Remade remade = remade_of(":あい;/愛/藍/\n:か;/蚊/\n:あい;/哀/愛/\n:ん;/ん/\n:あ;/亜/\n");
    ASSERT_EQ(remade.verdict, RemakeVerdict::Made);
    EXPECT_EQ(remade.bytes, sjis(crlf(":ん;/ん/\n:か;/蚊/\n:あい;/愛/藍/哀/\n:あ;/亜/\n")));
}

TEST(DictionaryRemake, SplitsAnEntryTooLongForALine)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += ":か;/w" + std::to_string(1000 + i) + "xx/\n";  // 8 bytes a word with its slash
    Remade remade = remade_of(text);
    ASSERT_EQ(remade.verdict, RemakeVerdict::Made);
    // Both the length of the first line, CR LF included, and the offset where the second starts.
    std::size_t first = remade.bytes.find("\r\n") + 2;
    ASSERT_EQ(remade.bytes.find("\r\n", first) + 2, remade.bytes.size());  // two lines
    EXPECT_LE(first, LONGEST_LINE);
    EXPECT_GT(first + 8, LONGEST_LINE);  // as full as words allow
    // Each line repeats the 5 bytes of ":か;/" and ends in CR LF, so 14 + 1600 = 1614: no word lost
    // or doubled.
    EXPECT_EQ(remade.bytes.size(), 2 * (5 + 2) + 200 * 8u);
    EXPECT_EQ(remade.bytes.substr(first, 5), ":\x82\xA9;/");
}

TEST(DictionaryRemake, LeavesWhatZelkodicWouldNotWrite)
{
    std::string full;  // row か over its limit, in lines that fit
    for (int i = 0; i < 2500; ++i)
        full += ":か;/w" + std::to_string(10000 + i) + "/\n";
    // line is compared for NotTaken only; the 0 of the other cases is a filler.
    struct Case {
        const char* why;
        std::string text;
        RemakeVerdict verdict;
        long line;
    } cases[] = {
        {"no final slash", ":ん;/ん/\n:か;/蚊\n", RemakeVerdict::NotTaken, 2},
        {"no entry line at all", ":ん;/ん/\n:あ;/亜/\nhello\n", RemakeVerdict::NotTaken, 3},
        {"an empty line, which the mend would drop", ":ん;/ん/\n\n:か;/蚊/\n", RemakeVerdict::NotTaken, 2},
        {"a row over its limit, though a row after it has entries", full + ":あ;/亜/\n", RemakeVerdict::RowOver, 0},
        {"the last row has no limit", full, RemakeVerdict::Made, 0},
    };
    for (const Case& c : cases) {
        Remade remade = remade_of(c.text);
        EXPECT_EQ(remade.verdict, c.verdict) << c.why;
        if (c.verdict == RemakeVerdict::NotTaken) {
            EXPECT_EQ(remade.line, c.line) << c.why;
        }
        if (c.verdict == RemakeVerdict::RowOver) {
            EXPECT_EQ(remade.row, 64) << c.why;  // か
            // The words with their slashes alone take 2500 * 7 = 17500 bytes; the reading adds
            // more.
            EXPECT_GT(remade.row_bytes, 2500 * 7) << c.why;
        }
    }
}

}  // namespace
