/*
 * Checks the exact detail text of eight syntax rules; None has no row, since syntax_rule_message
 * asserts on it.
 */
#include "fatal_report.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

using R = SyntaxRule;

TEST(FatalReport, EachSyntaxRuleHasItsMessage)
{
    struct Case {
        R rule;
        const char* text;
    } cases[] = {
        {R::Tab, "*****エントリー内にTABが含まれています。**********\n"},
        {R::NoLeadingColon, "*****エントリー行頭が「:」で始まっていません。****\n"},
        {R::InnerColon, "*****エントリーの途中に「:」が含まれています。****\n"},
        {R::NoHeaderSemicolon, "*****エントリーのヘッダ末尾に「;」がありません。**\n"},
        {R::TwoSemicolons, "*****エントリー内に２個の「;」があります。********\n"},
        {R::EmptyWord, "*****エントリー内に空文字列「//」があります。*****\n"},
        {R::NoFinalSlash, "*****エントリー行末の「/」がありません。**********\n"},
        {R::WrongWordCount, "*****エントリー内の語数が5ではありません。********\n"},
    };
    // The expected text goes through sjis() before it is compared, while a failure prints c.text
    // as it is written in the table.
    for (const auto& c : cases)
        EXPECT_EQ(syntax_rule_message(c.rule), sjis(c.text)) << c.text;
}

}  // namespace
