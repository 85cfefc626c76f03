/*
 * Each case is a line that breaks one rule, with the column and word count that rule_spot must
 * give for it. The rule is first confirmed with check_header_syntax, because rule_spot may only be
 * asked about the rule which that returned.
 */
#include "rule_spot.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

// The second value is required_words, which decides between the two columns of WrongWordCount.
const SyntaxRules DICTIONARY{true, 0};
const SyntaxRules DEFINITION{false, 5};

TEST(RuleSpot, PointsAtTheByteThatBreaksTheRule)
{
    using R = SyntaxRule;
    struct Case {
        const char* why;
        std::string line;  // without its CR LF
        SyntaxRules rules;
        R rule;            // the rule the line breaks, as the checks say
        long column;
        // Stays 0 for every rule but WrongWordCount. With five words required,
        // ":K01;/a/b/c/d/e/f/" has seven slashes, so six words, and the sixth slash in column 16
        // puts the extra word at 17.
        int words;
    } cases[] = {
        {"the first TAB", "a;/x\t\t/", DICTIONARY, R::Tab, 5, 0},
        {"a bad start is the whole line", "a:;/x/", DICTIONARY, R::NoLeadingColon, 1, 0},
        {"the second colon", ":a;/x:/", DICTIONARY, R::InnerColon, 6, 0},
        {"the slash the ';' belongs before", ":ab/x/", DICTIONARY, R::NoHeaderSemicolon, 4, 0},
        {"the second ';'", ":a;/x;/", DICTIONARY, R::TwoSemicolons, 6, 0},
        {"the second slash of the first \"//\"", ":a;/x///", DICTIONARY, R::EmptyWord, 7, 0},
        {"the last byte before the CR LF", ":a;/x/ ", DICTIONARY, R::NoFinalSlash, 7, 0},
        {"no slash: just past the end", ":a;", DICTIONARY, R::NoFinalSlash, 4, 0},
        {"no slash before a NUL: the NUL", std::string(":a\0/x/", 6) + "y", DICTIONARY, R::NoFinalSlash, 3, 0},
        {"too few words: the last slash", ":K01;/a/b/", DEFINITION, R::WrongWordCount, 10, 2},
        {"too many words: where the first extra one begins", ":K01;/a/b/c/d/e/f/", DEFINITION,
         R::WrongWordCount, 17, 6},
        {"slashes after a NUL do not count", std::string(":K01;/a/\0/b/c/d/e/", 18), DEFINITION,
         R::WrongWordCount, 8, 1},
    };
    for (const auto& c : cases) {
        // rule_spot takes the last two bytes as the line end, so they must be there and be counted
        // in the length.
        std::string line = c.line + "\r\n";
        ASSERT_EQ(check_header_syntax(line.data(), line.size(), c.rules), c.rule) << c.why;
        RuleSpot spot = rule_spot(line.data(), line.size(), c.rule, c.rules);
        EXPECT_EQ(spot.column, c.column) << c.why << ": " << escaped(c.line);
        EXPECT_EQ(spot.words, c.words) << c.why;
    }
}

}  // namespace
