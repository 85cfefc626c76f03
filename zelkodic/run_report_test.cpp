/*
 * Compares the report's lines, character for character, with the English text expected.
 * every_count and some build runs with known counts; each test holds a table of cases and a loop
 * that checks them, printing a case's why when it fails. The expected strings are the untranslated
 * phrases, so the checks depend on messages coming out in English.
 */
#include "run_report.h"

#include <gtest/gtest.h>

namespace {

// A run of which every count is n: a dictionary of n entries, n words in
// n rows, with n entries split and n entries and n words dropped (in row
// 0), and n of each other kind.
struct Summarised {
    // The two halves are the two arguments that summary_lines takes after the program's name.
    MadeDictionary made;
    RunCounts counts;
};

// Called with 1 and 2, which bring out the singular and the plural of each noun. Every count is
// set, so each line of the summary appears and a phrase in the wrong place shows.
Summarised every_count(long n)
{
    Summarised run;
    MadeDictionary& made = run.made;
    made.entries = made.words = made.split_entries = n;
    made.rows_with_entries = static_cast<int>(n);
    // Set in one row alone, since the summary adds up the rows: with n in each of them the total
    // would no longer be n.
    made.rows[0].dropped_entries = made.rows[0].dropped_words = n;
    SourceCounts& c = run.counts.source;
    c.joined = c.repeated = c.computed = c.okuri_blocks = c.annotations = c.codes_changed = n;
    c.refused_entries = c.refused_words = n;
    // Without this the refused counts below would go unsaid and the "skipped" line would be
    // missing.
    run.counts.skip = true;
    // The first number is the words removed, the second the entries left without words.
    run.counts.removed = {n, n};
    run.counts.okuri_ari = run.counts.affix = run.counts.numeric = n;
    return run;
}

// A dictionary of 3 entries, 4 words in 3 rows, with 2 words removed and
// 1 numeric header.
Summarised some()
{
    // What is not set here is expected to stay zero: with no split entries, for one, the first
    // line must end after "3 rows" without a bracket.
    Summarised run;
    run.made.entries = 3;
    run.made.words = 4;
    run.made.rows_with_entries = 3;
    // Words removed but no entry emptied, which takes the form of the sentence without its
    // bracket.
    run.counts.removed = {2, 0};
    run.counts.numeric = 1;
    return run;
}

TEST(RunReport, SaysOnlyTheCountsThatAreNotZero)
{
    // The refused counts stay at 1 and skip alone is turned off, so the missing "skipped" line can
    // come from nothing else.
    Summarised refused_not_skipped = every_count(1);
    refused_not_skipped.counts.skip = false;
    // Has no entries, so its one line also shows that a later line does not depend on the first
    // being said.
    Summarised repeated_only;
    repeated_only.counts.source.repeated = 1;
    Summarised dropped_in_two_rows;
    // The last two numbers are the dropped entries and words. Two rows far apart give 2 + 1 = 3
    // entries and 3 + 1 = 4 words, which a sum that stopped at the first row would miss.
    // made.entries is still 0, so no other line is said.
    dropped_in_two_rows.made.rows[0] = {0, 0, 0, 2, 3};
    dropped_in_two_rows.made.rows[69] = {0, 0, 0, 1, 1};
    struct Case {
        const char* why;
        Summarised run;
        std::string lines;
    } cases[] = {
        {"nothing to say", Summarised{}, ""},
        {"every count one: each noun in the singular", every_count(1),
         "z: 1 entry, 1 word in 1 row (1 entry split over lines)\n"
         "z: joined 1 line to an earlier line of its reading\n"
         "z: 1 repeated word kept once\n"
         "z: removed 1 word (1 entry left without words)\n"
         "z: skipped what cannot be written: 1 entry, 1 word\n"
         "z: left out 1 computed candidate, 1 okuri block, 1 annotation\n"
         "z: kept as they stand: 1 okuri-ari header, 1 affix header, 1 numeric header\n"
         "z: 1 CP932 code changed to the converter's code of its character\n"
         "z: dropped to fit the rows: 1 entry, 1 word\n"},
        {"every count two: each noun in the plural", every_count(2),
         "z: 2 entries, 2 words in 2 rows (2 entries split over lines)\n"
         "z: joined 2 lines to earlier lines of their readings\n"
         "z: 2 repeated words kept once\n"
         "z: removed 2 words (2 entries left without words)\n"
         "z: skipped what cannot be written: 2 entries, 2 words\n"
         "z: left out 2 computed candidates, 2 okuri blocks, 2 annotations\n"
         "z: kept as they stand: 2 okuri-ari headers, 2 affix headers, 2 numeric headers\n"
         "z: 2 CP932 codes changed to the converter's codes of their characters\n"
         "z: dropped to fit the rows: 2 entries, 2 words\n"},
        {"a zero count is left out of its line, and a line of zeros whole", some(),
         "z: 3 entries, 4 words in 3 rows\n"
         "z: removed 2 words\n"
         "z: kept as they stand: 1 numeric header\n"},
        {"what was refused without --skip is not said as skipped", refused_not_skipped,
         "z: 1 entry, 1 word in 1 row (1 entry split over lines)\n"
                                      "z: joined 1 line to an earlier line of its reading\n"
                                      "z: 1 repeated word kept once\n"
                                      "z: removed 1 word (1 entry left without words)\n"
                                      "z: left out 1 computed candidate, 1 okuri block, 1 annotation\n"
                                      "z: kept as they stand: 1 okuri-ari header, 1 affix header, 1 numeric header\n"
                                      "z: 1 CP932 code changed to the converter's code of its character\n"
                                      "z: dropped to fit the rows: 1 entry, 1 word\n"},
        {"no entry made: the first line left out", repeated_only, "z: 1 repeated word kept once\n"},
        {"the dropped summed over the rows", dropped_in_two_rows, "z: dropped to fit the rows: 3 entries, 4 words\n"},
    };
    // The program's name is given as "z", hence the "z: " that starts each expected line.
    for (const auto& c : cases)
        EXPECT_EQ(summary_lines("z", c.run.made, c.run.counts), c.lines) << c.why;
}

TEST(RunReport, SaysWhatALimitHidAndWhatStatsCannotCount)
{
    // said is filled by the call itself while the table is built, so one table can hold results of
    // both functions. The cases cover zero, one and more than one, because zero must give "" and
    // the other two take different forms.
    struct Case {
        const char* why;
        std::string said;
        std::string expected;
    } cases[] = {
        {"nothing hidden", hidden_notices_line("a.skk", 50, 0, false), ""},
        {"errors hidden", hidden_notices_line("a.skk", 50, 27739, false),
         "a.skk: note: stopped after 50 errors, 27739 more not shown; --max-errors 0 reports them all\n"},
        {"one warning shown, one hidden", hidden_notices_line("a.skk", 1, 1, true),
         "a.skk: note: stopped after 1 warning, 1 more not shown; --max-errors 0 reports them all\n"},
        {"every line written whole", unwritable_line("z", "a.skk", 0), ""},
        {"one line", unwritable_line("z", "a.skk", 1),
         "z: a.skk: 1 line cannot be written whole; the rows count only what can be\n"},
        {"lines", unwritable_line("z", "a.skk", 3),
         "z: a.skk: 3 lines cannot be written whole; the rows count only what can be\n"},
    };
    // The results are ready by now; the loop only compares them.
    for (const auto& c : cases)
        EXPECT_EQ(c.said, c.expected) << c.why;
}

}  // namespace
