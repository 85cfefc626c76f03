#include "run_report.h"

#include <gtest/gtest.h>

namespace {

// Counts with every field one, then each set apart.
RunCounts all_ones()
{
    RunCounts c;
    c.entries = c.words = c.split_entries = c.joined = c.repeated = c.removed_words = c.removed_entries = 1;
    c.rows = 1;
    c.skipped_entries = c.skipped_words = c.computed = c.okuri_blocks = c.annotations = 1;
    c.okuri_ari = c.affix = c.numeric = c.codes_changed = c.dropped_entries = c.dropped_words = 1;
    return c;
}

RunCounts all_twos()
{
    RunCounts c;
    c.entries = c.words = c.split_entries = c.joined = c.repeated = c.removed_words = c.removed_entries = 2;
    c.rows = 2;
    c.skipped_entries = c.skipped_words = c.computed = c.okuri_blocks = c.annotations = 2;
    c.okuri_ari = c.affix = c.numeric = c.codes_changed = c.dropped_entries = c.dropped_words = 2;
    return c;
}

RunCounts some(long entries, long words, int rows, long repeated, long removed_words, long removed_entries,
               long numeric)
{
    RunCounts c;
    c.entries = entries;
    c.words = words;
    c.rows = rows;
    c.repeated = repeated;
    c.removed_words = removed_words;
    c.removed_entries = removed_entries;
    c.numeric = numeric;
    return c;
}

TEST(RunReport, SaysOnlyTheCountsThatAreNotZero)
{
    struct Case {
        const char* why;
        RunCounts counts;
        std::string lines;
    } cases[] = {
        {"nothing to say", RunCounts{}, ""},
        {"every count one: each noun in the singular", all_ones(),
         "z: 1 entry, 1 word in 1 row (1 entry split over lines)\n"
         "z: joined 1 line to an earlier line of its reading\n"
         "z: 1 repeated word kept once\n"
         "z: removed 1 word (1 entry left without words)\n"
         "z: skipped what cannot be written: 1 entry, 1 word\n"
         "z: left out 1 computed candidate, 1 okuri block, 1 annotation\n"
         "z: kept as they stand: 1 okuri-ari header, 1 affix header, 1 numeric header\n"
         "z: 1 CP932 code changed to the converter's code of its character\n"
         "z: dropped to fit the rows: 1 entry, 1 word\n"},
        {"every count two: each noun in the plural", all_twos(),
         "z: 2 entries, 2 words in 2 rows (2 entries split over lines)\n"
         "z: joined 2 lines to earlier lines of their readings\n"
         "z: 2 repeated words kept once\n"
         "z: removed 2 words (2 entries left without words)\n"
         "z: skipped what cannot be written: 2 entries, 2 words\n"
         "z: left out 2 computed candidates, 2 okuri blocks, 2 annotations\n"
         "z: kept as they stand: 2 okuri-ari headers, 2 affix headers, 2 numeric headers\n"
         "z: 2 CP932 codes changed to the converter's codes of their characters\n"
         "z: dropped to fit the rows: 2 entries, 2 words\n"},
        {"a zero count is left out of its line, and a line of zeros whole", some(3, 4, 3, 0, 2, 0, 1),
         "z: 3 entries, 4 words in 3 rows\n"
         "z: removed 2 words\n"
         "z: kept as they stand: 1 numeric header\n"},
        {"no entry made: the first line left out", some(0, 0, 0, 1, 0, 0, 0), "z: 1 repeated word kept once\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(summary_lines("z", c.counts), c.lines) << c.why;
}

TEST(RunReport, SaysWhatALimitHidAndWhatStatsCannotCount)
{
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
    for (const auto& c : cases)
        EXPECT_EQ(c.said, c.expected) << c.why;
}

}  // namespace
