/*
 * Small files spelled as strings, and a run too long for one segment, go in through add_lines;
 * decide_row_order then marks the kept segments and the tests read the marks back. The stores are
 * static and keep their contents, so each is cleared before lines are added.
 */
#include "row_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The rows of a file's lines as letters (a the first row), "." for a line
// that is no entry; the lines reported, as their numbers from 1.
std::vector<long> reported(const std::string& rows)
{
    // The 2^20 chunk pointers take 8 MiB where a pointer has 8 bytes, too much for many stacks.
    static SegmentStore store;
    clear_segments(store);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int row = rows[i] == '.' ? NOT_AN_ENTRY : rows[i] - 'a';
        add_lines(store, row, static_cast<long>(i) + 1, 1, 10, false);
    }
    decide_row_order(store);
    std::vector<long> lines;
    for (std::size_t i = 0; i < store.count; ++i) {
        const Segment& s = store.at(i);
        if (segment_row(s) == NOT_AN_ENTRY || segment_kept(s))
            continue;
        for (std::uint32_t n = 0; n < segment_lines(s); ++n)
            lines.push_back(static_cast<long>(s.first_line + n));
    }
    return lines;
}

TEST(RowOrder, ReportsTheFewestLinesAndPrefersTheOnesThatStandApartFromTheirRow)
{
    struct Case {
        const char* why;
        std::string rows;
        std::vector<long> lines;
    } cases[] = {
        {"in order", "aabbbcc", {}},
        {"lines that are no entries do not count", "aa.b.bc..c", {}},
        {"a line moved up", "aaaaeaaabbbcccdde", {5}},
        {"a line moved down", "abbbbcccaddd", {9}},
        {"a line moved down by one row of one line: the moved line, not the row", "aabacc", {4}},
        {"a line moved up before a row of one line: the moved line", "aacbcc", {3}},
        {"a block moved up", "aaaadddaabbccdd", {5, 6, 7}},
        {"a block moved down", "aabbbbccaaadd", {9, 10, 11}},
        {"two lines swapped far apart", "aacabbbbcacc", {3, 10}},
        {"two neighbours of two rows swapped: either would do, the earlier is named", "aababb", {3}},
        {"the first line of the file out of place", "daaabbbccd", {1}},
        {"a line split from its row by a refused line is still together", "aa.aabbb", {}},
        {"a line moved into the middle of the last row", "aabbccceeeeeceeee", {13}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reported(c.rows), c.lines) << c.why << ": " << c.rows;
}

TEST(RowOrder, LongRunsAreSplitIntoSegmentsThatStillCountAsOneRow)
{
    static SegmentStore store;
    clear_segments(store);
    add_lines(store, 2, 1, 3, 30, false);
    add_lines(store, 1, 4, SEGMENT_LINES_MAX, 100, false);
    // The segment before is full, so these five lines open a third one though row and mode are the
    // same.
    add_lines(store, 1, 4 + SEGMENT_LINES_MAX, 5, 50, false);
    add_lines(store, 3, 9 + SEGMENT_LINES_MAX, 1, 10, false);
    ASSERT_EQ(store.count, 4u);
    decide_row_order(store);
    // Dropping the three lines of row 2 costs far less than dropping all of row 1 after them.
    EXPECT_FALSE(segment_kept(store.at(0)));
    EXPECT_TRUE(segment_kept(store.at(1)) && segment_kept(store.at(2)) && segment_kept(store.at(3)));
    free_segments(store);
}

}  // namespace
