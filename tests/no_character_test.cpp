// Bytes that name no character of code page 932, from the checker to the
// lookup: zelkocheck tells them where dicrows and padgen let them pass, and
// zelkolookup shows them escaped and goes on.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// Feeds small dictionaries and key definitions to zelkocheck and to dicrows or padgen, then some
// dictionaries to zelkolookup, and compares the results with exact expectations. In the first test
// a table row supplies one line; its file is checked with the fast path on and off, built, and, if
// the row has lookup arguments, searched with the index just built. The second test varies how
// many warnings precede a refused line. Pairs under test are spliced in as raw bytes outside
// sjis(), which takes UTF-8 and aborts on text it cannot convert.
const std::string FIRST = sjis(":かい;/会/\r\n");  // 12 bytes
const std::string LAST = sjis(":かく;/書く/\r\n");

// The lines of zelkocheck's report that name a line: each finding's first.
std::vector<std::string> findings_of(const std::string& report, const std::string& name)
{
    std::vector<std::string> found;
    for (std::size_t at = 0; at < report.size();) {
        // On a last line without a newline, end is npos: substr then takes what remains, and the
        // step below sets at to the report's size, which ends the loop.
        std::size_t end = report.find('\n', at);
        std::string line = report.substr(at, end - at);
        // A digit must follow the name and colon, so "zelko.dic:2:11: ..." is kept while a line
        // with other text after the colon is dropped. The size test keeps the index inside the
        // line.
        if (line.rfind(name + ":", 0) == 0 && line.size() > name.size() + 1 && std::isdigit(line[name.size() + 1]))
            found.push_back(line);
        at = end == std::string::npos ? report.size() : end + 1;
    }
    return found;
}

// Follows directly after the escaped bytes, hence the leading space. The row with several pairs
// spells its message out, because the count stands in the middle of this text.
const std::string NO_CHARACTER = " name no character of code page 932; iconv and the library's conversion refuse them";
// Offset 12 is the length of FIRST, counted from 0, so it names the entry under test. The columns
// in findings count bytes from 1: ":かお;/顔/" takes 10 bytes, so a pair after it is at 2:11.
const std::string SHOWN = "zelkolookup: zelko.dic: the entry at offset 12 holds bytes that are no character of code "
                          "page 932, shown as ";

TEST(NoCharacter, CheckedWarnedOfAndShownEscaped)
{
    // Rows are filled by position, so a new or moved field means changing each row.
    struct Case {
        const char* why;
        std::string name;  // zelko.dic or keys.def
        std::string line;  // a dictionary's between FIRST and LAST; a definition's whole
        // Compared as a whole and in order, so an extra, missing or swapped finding fails the row.
        std::vector<std::string> findings;
        // 0 where the findings are only warnings or there are none, 1 where one is an error; it
        // also decides whether the build must leave its output file.
        int check_status;
        std::vector<std::string> lookup;  // none: dicrows refuses the dictionary, or a definition
        std::string out, err;
        // 1 when a reading is not found, even if another one given with it is found and printed.
        int lookup_status;
    } cases[] = {
        {"rows 9-12, in a word", "zelko.dic", sjis(":かお;/顔/") + "\x85\x40/\r\n",
         {"zelko.dic:2:11: warning: the bytes \\x85\\x40" + NO_CHARACTER}, 0,
         {"かお"}, "かお\t顔\t\\x85\\x40\n", SHOWN + "\\x85\\x40\n", 0},
        {"rows 85-88, in a word, after a character", "zelko.dic", sjis(":かお;/顔") + "\xEB\x40/\r\n",
         {"zelko.dic:2:10: warning: the bytes \\xEB\\x40" + NO_CHARACTER}, 0,
         {"かお"}, "かお\t顔\\xEB\\x40\n", SHOWN + "\\xEB\\x40\n", 0},
        {"a user-defined code is a character: no finding, the private-use character", "zelko.dic",
         sjis(":かお;/顔/") + "\xF0\x40/\r\n", {}, 0, {"かお"}, "かお\t顔\t\uE000\n", "", 0},
        {"rows 9-12, in a reading", "zelko.dic", sjis(":か") + "\x85\x40;/" + sjis("字/\r\n"),
         {"zelko.dic:2:4: warning: the bytes \\x85\\x40" + NO_CHARACTER}, 0,
         {"-p", "か"}, "かい\t会\nか\\x85\\x40\t字\nかく\t書く\n", SHOWN + "\\x85\\x40\n", 0},
        {"rows 85-88, in a reading, and two more in a word", "zelko.dic",
         sjis(":か") + "\xEB\x40;/\x86\x9F\xEF\xFC/\r\n",
         {"zelko.dic:2:4: warning: the bytes \\xEB\\x40 name no character of code page 932 (3 such pairs in the "
          "line); iconv and the library's conversion refuse them"}, 0,
         {"-p", "か"}, "かい\t会\nか\\xEB\\x40\t\\x86\\x9F\\xEF\\xFC\nかく\t書く\n", SHOWN + "\\xEB\\x40\n", 0},
        {"a user-defined code in a reading is found by its character", "zelko.dic",
         sjis(":か") + "\xF9\xFC;/" + sjis("字/\r\n"), {}, 0, {"か\uE757"}, "か\uE757\t字\n", "", 0},
        {"in a line dicrows refuses: an error after the line's own", "zelko.dic",
         sjis(":かお;/顔/") + "\x85\x40\r\n",
         {"zelko.dic:2:11: error: the entry does not end in \"/\"",
          "zelko.dic:2:11: error: the bytes \\x85\\x40" + NO_CHARACTER}, 1, {}, "", "", 0},
        {"a reading not found", "zelko.dic", sjis(":かお;/顔/\r\n"), {}, 0, {"かき", "かお"}, "かお\t顔\n",
         "zelkolookup: reading \"かき\": not found\n", 1},
        {"rows 9-12, in a word that padgen refuses: an error", "keys.def",
         sjis(":K00 特;/CR/SP/、/。/") + "\x85\x40/\r\n",
         {"keys.def:1:22: error: word 5: \"\\x85\\x40\" is not allowed for key K00, which takes hiragana, full-width "
          "digits, ー, ヴ, ∴, … and punctuation",
          "keys.def:1:22: error: the bytes \\x85\\x40" + NO_CHARACTER}, 1, {}, "", "", 0},
        {"rows 85-88, in a key's name that padgen takes: a warning", "keys.def",
         sjis(":K01 あ") + "\xEB\x40;/" + sjis("あ/い/う/え/お/\r\n"),
         {"keys.def:1:8: warning: the bytes \\xEB\\x40" + NO_CHARACTER}, 0, {}, "", "", 0},
        {"a user-defined code: only the key's own rule", "keys.def", sjis(":K00 特;/CR/SP/、/。/") + "\xF0\x40/\r\n",
         {"keys.def:1:22: error: word 5: \"\\xF0\\x40\" is not allowed for key K00, which takes hiragana, full-width "
          "digits, ー, ヴ, ∴, … and punctuation"}, 1, {}, "", "", 0},
    };
    for (const auto& c : cases) {
        // Selects the file's layout, the program that builds it, that program's arguments and the
        // output expected from it.
        bool dictionary = c.name == "zelko.dic";
        std::string file = dictionary ? FIRST + c.line + LAST : c.line;
        // The fast path and the checks of one line say the same.
        for (const char* fast : {"on", "off"}) {
            RunSetup setup = setup_of({c.name}, {{c.name, file}});
            setup.environment = {{"ZELKO_FAST_PATH", fast}};
            RunResult check = run_program(ZELKOCHECK_PATH, setup);
            EXPECT_EQ(findings_of(check.out, c.name), c.findings) << c.why << ", fast path " << fast << "\n"
                                                                  << check.out;
            EXPECT_EQ(check.status, c.check_status) << c.why;
        }
        // The programs' own verdict: the checker's errors are their refusals.
        RunResult program = run_program(dictionary ? DICROWS_PATH : PADGEN_PATH,
                                        setup_of(dictionary ? std::vector<std::string>{} : std::vector<std::string>{c.name},
                                                 {{c.name, file}}));
        // The verdict is read from the file left behind: zelko.idx or zelko.kmp must exist exactly
        // when the checker's expected status is 0.
        EXPECT_EQ(program.files.count(dictionary ? "zelko.idx" : "zelko.kmp") == 1, c.check_status == 0) << c.why;
        if (c.lookup.empty())
            continue;
        // run_program gives each run a fresh directory and deletes it at the end, so the index
        // from dicrows is written out again beside the same dictionary bytes.
        RunSetup setup = setup_of(c.lookup, {{"zelko.dic", file}, {"zelko.idx", program.files["zelko.idx"].content}});
        RunResult lookup = run_program(ZELKOLOOKUP_PATH, setup);
        EXPECT_EQ(lookup.out, c.out) << c.why;
        EXPECT_EQ(lookup.err, c.err) << c.why;
        EXPECT_EQ(lookup.status, c.lookup_status) << c.why;
    }
}

// Steps through 0 to 20 earlier warnings, so that the refused line's three findings must survive
// after each of those amounts.
TEST(NoCharacter, TheFindingsOfTheFastPathLeaveRoomForTheLineAfterThem)
{
    // Lines with a repeated word, which the fast path takes and warns of,
    // then a line that dicrows refuses, with a NUL and a pair.
    for (int before = 0; before <= 20; ++before) {
        std::string file = FIRST;
        // The added letter, 'a' to 't', gives each line its own reading, so the repeated word is
        // what is left to warn of.
        for (int i = 0; i < before; ++i)
            file += sjis(":か") + static_cast<char>('a' + i) + sjis(";/顔/顔/\r\n");
        // The NUL is built as a counted string because a literal would end at it. It is byte 11 of
        // the line, which puts the pair at column 12.
        file += sjis(":かお;/顔/") + std::string(1, '\0') + "\x85\x40\r\n" + LAST;
        RunResult check = run_program(ZELKOCHECK_PATH, setup_of({"zelko.dic"}, {{"zelko.dic", file}}));
        EXPECT_EQ(check.status, 1) << before;
        std::vector<std::string> findings = findings_of(check.out, "zelko.dic");
        ASSERT_EQ(findings.size(), static_cast<std::size_t>(before) + 3) << before;
        EXPECT_EQ(findings.back(), "zelko.dic:" + std::to_string(before + 2) + ":12: error: the bytes \\x85\\x40" +
                                       NO_CHARACTER)
            << before;
    }
}

}  // namespace
