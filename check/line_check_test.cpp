/*
 * Puts single lines through line_verdict and then line_check, and compares the findings, shortened
 * to text, and the row taken with expected values. check_one makes that pair of calls and empties
 * the shared Findings afterwards. What must last from one call to the next is in the RepeatTable
 * or DefinitionCheck that the LineCheck points to, and the second test depends on it.
 */
#include "line_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_line.h"
#include "test_support.h"

namespace {

// The findings as "COLUMN SEVERITY TEXT", in their order.
std::vector<std::string> listed(const Findings& findings)
{
    std::vector<std::string> out;
    for (int i = 0; i < findings.count; ++i) {
        const Finding& f = findings.item[i];
        const char* severity = f.severity == Severity::Error ? "error" : f.severity == Severity::Warning ? "warning" : "note";
        out.push_back(std::to_string(f.column) + " " + severity + " " + f.text);
    }
    return out;
}

// The line's findings, each cut to its first words, which name it.
struct Checked {
    std::vector<std::string> findings;
    LineTaken taken;
};

Checked check_one(LineCheck& check, const std::string& bytes, LineCut cut, bool shift_jis, std::size_t whole = 0)
{
    std::string line = cut == LineCut::None ? bytes + "\r\n" : bytes;
    LineVerdict verdict = line_verdict(check, line.data(), line.size(), 1, cut);
    // where.text points into the local line, which must live until line_check returns. Its length
    // is that of bytes, so an added CR LF counts only in read.length; for a cut line the two are
    // equal.
    ReadLine read{Where{1, 1, line.data(), bytes.size()}, line.size(), cut, whole};
    Checked checked;
    checked.taken = line_check(check, verdict, read, shift_jis);
    // The 24 characters include column and severity: "1 warning the same entry" just fits, and any
    // wording after that is not compared.
    for (std::string& text : listed(*check.findings))
        checked.findings.push_back(text.substr(0, std::min<std::size_t>(text.size(), 24)));
    // The texts are copied by now. Without this the next call would list these findings again, and
    // its rules_at would not start from 0.
    check.findings->count = 0;
    return checked;
}

TEST(LineCheck, ADictionaryLinesFindingsComeInOneOrder)
{
    static Findings findings;
    static RepeatTable repeats;
    // One byte past the limit. The TooLong case swaps the colon for a NUL, which keeps that
    // length, and expects its error at LONGEST_LINE_TEXT + 1 = 1022.
    std::string overlong = ":" + std::string(LONGEST_LINE_TEXT, 'a');
    struct Case {
        const char* why;
        std::string bytes;
        LineCut cut;
        bool shift_jis;
        std::vector<std::string> findings;
        int row;
    } cases[] = {
        {"a clean entry: its row, nothing said", sjis(":あい;/愛/"), LineCut::None, true, {}, 69},
        {"a NUL comes before the rule it hides the line from", sjis(":あ") + std::string(1, '\0') + sjis(";/亜/"),
         LineCut::None, true, {"4 warning NUL byte in th", "4 error no \"/\" in the en"}, -1},
        {"a Ctrl-Z inside the line is told before the rules",
         sjis(":あ;/亜") + "\x1a/", LineCut::None, true, {"8 warning Ctrl-Z inside "}, 69},
        {"a line too long is measured whole and judged no further",
         std::string(1, '\0') + overlong.substr(1), LineCut::TooLong, true,
         {"1 warning NUL byte in th", "1022 error line of 1500 "}, -1},
        {"a file that ends inside a line: that alone", sjis(":あ;/亜"), LineCut::NoLineBreak, true,
         {"8 error the last line do"}, -1},
        {"a refused line of UTF-8 in a Shift-JIS file: that one problem", ":\xe3\x81\x82;/\xe4\xba\x9c",
         LineCut::None, true, {"2 error the line is UTF-"}, -1},
        {"the same line before the file is known to be Shift-JIS: the rule it breaks", ":\xe3\x81\x82;/\xe4\xba\x9c",
         LineCut::None, false, {"9 error the entry does n"}, -1},
        {"a pair that names no character, after the rule a refused line breaks",
         sjis(":あ;/") + "\x85\x40", LineCut::None, true,
         {"6 error the entry does n", "6 error the bytes \\x85\\x"}, -1},
        {"in an entry that passed, the pair before its repeats", sjis(":う;/") + "\x85\x40/" + "\x85\x40/",
         LineCut::None, true, {"6 warning the bytes \\x85", "9 warning word 2 \"\\x85\\x"}, 67},
    };
    // Columns count bytes from 1. In the Ctrl-Z case the colon is 1, あ 2 to 3, the semicolon 4,
    // the slash 5 and 亜 6 to 7, so the mark is at 8. In the UTF-8 line あ starts at 2, the first
    // high byte, and 亜 ends at 9, where the rule breaks.
    for (const Case& c : cases) {
        start_repeats(repeats);
        LineCheck check{FileKind::Dictionary, "dicrows", nullptr, &repeats, &findings};
        Checked checked = check_one(check, c.bytes, c.cut, c.shift_jis, c.cut == LineCut::TooLong ? 1500 : 0);
        EXPECT_EQ(checked.findings, c.findings) << c.why;
        EXPECT_EQ(checked.taken.row, c.row) << c.why;
    }
}

TEST(LineCheck, TheStateOfTheLinesIsTheCallers)
{
    static Findings findings;
    static RepeatTable repeats;
    start_repeats(repeats);
    std::string entry = sjis(":あ;/亜/");
    // Without a table of repeats, the caller takes them: a second same line says nothing.
    LineCheck bare{FileKind::Dictionary, "dicrows", nullptr, nullptr, &findings};
    EXPECT_EQ(check_one(bare, entry, LineCut::None, true).findings, std::vector<std::string>{});
    EXPECT_EQ(check_one(bare, entry, LineCut::None, true).findings, std::vector<std::string>{});
    LineCheck with{FileKind::Dictionary, "dicrows", nullptr, &repeats, &findings};
    // The calls through bare left nothing in the table, so the entry is still new to it.
    EXPECT_EQ(check_one(with, entry, LineCut::None, true).findings, std::vector<std::string>{});
    EXPECT_EQ(check_one(with, entry, LineCut::None, true).findings, std::vector<std::string>{"1 warning the same entry"});

    // A definition's keys so far are in its DefinitionCheck: the second K01 is the duplicate.
    static DefinitionCheck definition;
    start_definition(definition);
    LineCheck keys{FileKind::Definition, "padgen", &definition, nullptr, &findings};
    std::string key = sjis(":K01 あ行;/あ/い/う/え/お/");
    EXPECT_EQ(check_one(keys, key, LineCut::None, true).findings, std::vector<std::string>{});
    Checked again = check_one(keys, key, LineCut::None, true);
    ASSERT_EQ(again.findings.size(), 1u);
    EXPECT_EQ(again.findings[0], "2 error key K01 is defin");
    // No NUL or Ctrl-Z warning came first, so the rules' findings start at index 0.
    EXPECT_EQ(again.taken.rules_at, 0);
    EXPECT_EQ(again.taken.row, -1);  // a definition's line is no entry
}

}  // namespace
