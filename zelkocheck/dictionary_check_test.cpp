/*
 * Checks the dictionary rules one entry at a time, with GoogleTest and without a file on disk.
 * Each line is turned into Shift-JIS, judged by judge_dictionary_line, and, once passed, given to
 * take_entry on a DictionaryCheck that carries rows, line numbers and offset from one line to the
 * next. A test therefore calls start_dictionary first, and may feed the same check in several goes
 * if the line numbers follow on. Findings are mostly compared as texts that begin with line and
 * column.
 */
#include "dictionary_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "findings_texts.h"
#include "index_format.h"
#include "test_support.h"

namespace {

// Feeds entry lines (UTF-8, without CR LF) from line 1 on; returns the
// texts of the findings.
std::vector<std::string> take_lines(DictionaryCheck& check, const std::vector<std::string>& lines, long first = 1)
{
    std::vector<std::string> texts;
    static Findings findings;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = sjis(lines[i]) + "\r\n";
        DictionaryLine verdict = judge_dictionary_line(line.data(), line.size());
        // take_entry is only for lines that passed the judge, so a refused sample is a mistake in
        // the test's own data.
        EXPECT_FALSE(verdict.refused()) << lines[i];
        // Emptied for each line, or the texts of earlier lines would be collected again.
        findings.count = 0;
        Where where{first + static_cast<long>(i), 1, line.data(), line.size() - 2};
        take_entry(check, verdict.row, where, line.size(), findings);
        append_finding_texts(findings, texts);
    }
    return texts;
}

TEST(DictionaryCheck, VerdictIsTheSyntaxRuleOrTheRowKey)
{
    struct Case {
        const char* why;
        std::string line;
        SyntaxRule rule;
        // -1 stands for a refused line, whether by syntax or by its key.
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
        // The row is compared only where the syntax holds; for a syntax error the refusal alone
        // counts.
        if (c.rule == SyntaxRule::None) {
            EXPECT_EQ(verdict.row, c.row) << c.why;
        }
        EXPECT_EQ(verdict.refused(), c.row < 0) << c.why;
    }
}

TEST(DictionaryCheck, AnEntryThatGoesBackIsPassedOver)
{
    static DictionaryCheck check;
    start_dictionary(check);
    std::vector<std::string> found = take_lines(check, {":ん;/字/", ":ん;/字/", ":る;/字/", ":わ;/字/", ":ろ;/字/", ":る;/字/"});
    EXPECT_EQ(found, (std::vector<std::string>{
                         "4:2 entry of row わ after row る; row わ belongs before line 3",
                         "5:2 entry of row ろ after row る; row ろ belongs before line 3",
                     }));
    EXPECT_EQ(check.tracker.cur, 4);
    EXPECT_EQ(check.last_line[4], 6);
    // Only the lines taken count: where the next entry would start.
    EXPECT_EQ(check.offset, 4 * 10);

    // Row ん already has entries, so the finding names their lines instead of a place to move to.
    found = take_lines(check, {":ん;/字/"}, 7);
    EXPECT_EQ(found, std::vector<std::string>{"7:2 entry of row ん after row る; the entries of row ん stand at lines 1-2"});
}

TEST(DictionaryCheck, ARowTooLargeIsReportedAtItsFirstLine)
{
    static DictionaryCheck check;
    start_dictionary(check);
    take_lines(check, {":ん;/字/"});
    std::string filler = ":わ;/" + std::string(1015, 'x') + "/";  // 1023 bytes with CR LF
    std::vector<std::string> big(17, filler);
    // Sixteen of these lines make 16368 bytes and still fit; the seventeenth passes the limit.
    take_lines(check, big, 2);
    // The first entry of the next row closes row わ, and only then is its full size known and
    // reported.
    std::vector<std::string> found = take_lines(check, {":ろ;/字/"}, 19);
    // 17 lines of 1023 bytes: 17391 bytes, 1008 more than the limit.
    EXPECT_EQ(found, std::vector<std::string>{"2:2 row わ holds 17391 bytes, 1008 more than 16383 (lines 2-18)"});
    // The rows go on after it.
    EXPECT_TRUE(take_lines(check, {":れ;/字/"}, 20).empty());
}

TEST(DictionaryCheck, FinishWarnsOfMissingRowsOnceAndRefusesAHugeDictionary)
{
    static DictionaryCheck check;
    start_dictionary(check);
    take_lines(check, {":ん;/字/", ":ろ;/字/"});
    static Findings findings;
    findings.count = 0;
    finish_dictionary(check, findings);
    ASSERT_EQ(findings.count, 1);
    EXPECT_EQ(findings.item[0].severity, Severity::Warning);
    EXPECT_EQ(findings.item[0].line, 0);
    std::string text = findings.item[0].text;
    const std::string first = "no entries for rows わ, れ, る, ";
    const std::string last = ", い, あ";
    EXPECT_EQ(text.substr(0, first.size()), first);
    EXPECT_EQ(text.substr(text.size() - last.size()), last);

    // No file of that size needs to be made: the offset is all that counts.
    start_dictionary(check);
    take_lines(check, {":あ;/字/"});
    // The limit itself is already one byte too many.
    check.offset = INDEX_OFFSET_LIMIT;
    findings.count = 0;
    finish_dictionary(check, findings);
    // At least one, since the rows without entries may add their warning after the error.
    ASSERT_GE(findings.count, 1);
    EXPECT_EQ(findings.item[0].severity, Severity::Error);
    EXPECT_STREQ(findings.item[0].text, "the dictionary holds 268435456 bytes; an index describes at most 268435455");
}

}  // namespace
