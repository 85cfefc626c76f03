/*
 * Checks the order, joining and splitting of formatted dictionaries on Shift-JIS lines made from
 * UTF-8, and that one faulty line refuses the whole input.
 */
#include "dictionary_order.h"

#include <gtest/gtest.h>

#include "entry_line.h"
#include "line_text.h"

static std::vector<std::string> sjis_lines(const std::vector<std::string>& utf8)
{
    std::vector<std::string> lines;
    for (const std::string& line : utf8)
        lines.push_back(sjis_line(line).bytes);
    return lines;
}

TEST(DictionaryOrder, JoinsReadingsInRowOrderWordsFirstSeen)
{
    std::vector<std::string> ordered;
    ASSERT_TRUE(order_dictionary(sjis_lines({":あい;/愛/藍/", ":か;/蚊/", ":あい;/哀/愛/", ":ん;/ん/", ":あ;/亜/"}), ordered));
    EXPECT_EQ(ordered, sjis_lines({":ん;/ん/", ":か;/蚊/", ":あい;/愛/藍/哀/", ":あ;/亜/"}));
    // The second line lacks its final slash.
    EXPECT_FALSE(order_dictionary(sjis_lines({":か;/蚊/", ":か;/蚊"}), ordered));
}

TEST(DictionaryOrder, SplitsAnEntryTooLongForALine)
{
    std::vector<std::string> utf8;
    for (int i = 0; i < 200; ++i)
        utf8.push_back(":か;/w" + std::to_string(1000 + i) + "xx/");  // 8 bytes a word with its slash
    std::vector<std::string> ordered;
    ASSERT_TRUE(order_dictionary(sjis_lines(utf8), ordered));
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_LE(ordered[0].size(), LONGEST_LINE);
    EXPECT_GT(ordered[0].size() + 8, LONGEST_LINE);  // as full as words allow
    // Both lines repeat the head, five bytes, and end in CR LF, two more; the 200 words of 8 bytes
    // are shared out between them with none lost.
    EXPECT_EQ(ordered[0].size() + ordered[1].size(), 2 * (5 + 2) + 200 * 8u);
    EXPECT_EQ(ordered[1].substr(0, 5), ":\x82\xA9;/");
}
