/*
 * Runs whole definitions through start_definition, definition_verdict and report_definition in the
 * order a caller must use, and compares the findings as text with their line and column.
 */
#include "definition_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "findings_texts.h"
#include "test_support.h"

namespace {

// Checks definition lines (UTF-8, without CR LF) from line 1 on; returns
// "line:column text" of every finding.
std::vector<std::string> check_lines(const std::vector<std::string>& lines)
{
    // These keep their contents between calls, so the check is reset here and the findings before
    // each report.
    static DefinitionCheck check;
    static Findings findings;
    start_definition(check);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = sjis(lines[i]) + "\r\n";
        long number = static_cast<long>(i) + 1;
        DefinitionVerdict verdict = definition_verdict(check, line.data(), line.size(), number);
        if (!verdict.refused())
            continue;
        // report_definition appends, so without this the findings of an earlier refused line would
        // still be in the array.
        findings.count = 0;
        // The two lengths differ on purpose: the shown text leaves out CR LF, while the length
        // passed on includes it. For ":A05;//////" they are 11 and 13.
        report_definition(check, verdict, Where{number, 1, line.data(), line.size() - 2}, line.size(), findings);
        append_finding_texts(findings, texts);
    }
    return texts;
}

// Columns count Shift-JIS bytes, not characters or UTF-8 bytes: in ":A05;/あ/" the kana takes
// columns 7 and 8, so the last slash is at 9. Five words need six slashes.
TEST(DefinitionCheck, ADuplicateNamesTheFirstDefinition)
{
    struct Case {
        const char* why;
        std::vector<std::string> lines;
        std::vector<std::string> found;
    } cases[] = {
        {"option lines do not count as keys", {":OPT;/-G/////", ":K05;//////", ":opt;//////", ":k05;//////"},
         {"4:2 key K05 is defined twice (first at line 2)"}},
        {"a key refused for a word is still defined by it", {":A05;/あ/////", ":A05;//////"},
         {"1:7 word 1: \"あ\" is a character of the kana keys, not of key A05",
          "2:2 key A05 is defined twice (first at line 1)"}},
        {"a key refused for its syntax is not", {":A05;/////", ":A05;//////"},
         {"1:10 4 words; a definition line has exactly 5"}},
        {"one word is one", {":A05;/あ/"}, {"1:9 1 word; a definition line has exactly 5"}},
        {"every word of an option line that is no option", {":OPT;/-x/-G/G//-g/"},
         {"1:7 word 1 \"-x\" is no option; an option line takes -G, -g or empty words",
          "1:13 word 3 \"G\" is no option; an option line takes -G, -g or empty words"}},
        {"the words of a blanked key are checked all the same", {":K00;/ア/CR////"},
         {"1:7 word 1: \"ア\" is not allowed for key K00, which takes hiragana, full-width digits, ー, ヴ, ∴, … and "
          "punctuation"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check_lines(c.lines), c.found) << c.why;
}

}  // namespace
