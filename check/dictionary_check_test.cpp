/*
 * Checks that judging a dictionary line gives the expected syntax rule or row, and that a line is
 * refused when either fails.
 */
#include "dictionary_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

TEST(DictionaryCheck, VerdictIsTheSyntaxRuleOrTheRowKey)
{
    struct Case {
        const char* why;
        std::string line;
        SyntaxRule rule;
        int row;
    } cases[] = {
        {"an entry of row あ", ":あい;/愛/", SyntaxRule::None, 69},
        {"a key that heads no row", ":ア;/字/", SyntaxRule::None, -1},
        {"an empty word, as dicrows forbids", ":あ;/字//", SyntaxRule::EmptyWord, -1},
    };
    for (const auto& c : cases) {
        std::string line = sjis(c.line) + "\r\n";
        DictionaryLine verdict = judge_dictionary_line(line.data(), line.size());
        EXPECT_EQ(verdict.rule, c.rule) << c.why;
        // The row is compared only for lines that pass the syntax rules; in the other case the
        // table's -1 serves just the refusal test below.
        if (c.rule == SyntaxRule::None) {
            EXPECT_EQ(verdict.row, c.row) << c.why;
        }
        EXPECT_EQ(verdict.refused(), c.row < 0) << c.why;
    }
}

}  // namespace
