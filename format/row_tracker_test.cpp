/*
 * Drives RowTracker with short lists of row and offset pairs and compares the records and steps it
 * yields with values worked out by hand. The helpers flatten a record into an array and a step's
 * skipped range into a list, so that a whole result is compared at once. Tests of complete inputs
 * go through track, which also calls finish; the others call add_entry directly to look at a state
 * between two steps.
 */
#include "row_tracker.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Fields = std::array<std::int64_t, 5>;  // SS, EB, SN, RB, LMB

Fields fields(const RowRecord& r)
{
    return {r.SS, r.EB, r.SN, r.RB, r.LMB};
}

struct Entry {
    int row;
    std::int64_t offset;
};

// The rows a step marked empty, in order.
std::vector<int> skipped_by(const RowStep& step)
{
    std::vector<int> rows;
    // A step that skipped nothing has skipped at 0, so the loop does not run and the list is
    // empty.
    for (int row = step.first_skipped; row < step.first_skipped + step.skipped; ++row)
        rows.push_back(row);
    return rows;
}

// Feeds the entries and the end of input to a tracker that must accept
// them all; returns the rows marked empty, in order.
std::vector<int> track(RowTracker& tracker, const std::vector<Entry>& entries, std::int64_t end)
{
    std::vector<int> skipped;
    for (const auto& e : entries) {
        RowStep step = tracker.add_entry(e.row, e.offset);
        EXPECT_EQ(step.kind, RowStep::Kind::Accepted) << e.row << " at " << e.offset;
        for (int row : skipped_by(step))
            skipped.push_back(row);
    }
    // The rows after the last entry come from finish, so they follow those of the entries and the
    // list stays in table order.
    for (int row : skipped_by(tracker.finish(end)))
        skipped.push_back(row);
    return skipped;
}

// Both ends are included, so rows(1, 1) holds one row.
std::vector<int> rows(int from, int to)
{
    std::vector<int> all;
    for (int row = from; row <= to; ++row)
        all.push_back(row);
    return all;
}

TEST(RowTracker, RecordsCountBlocksOfEachRow)
{
    struct Case {
        const char* why;
        std::vector<Entry> entries;
        std::int64_t end;
        int row;          // the row looked at
        // For the large last row, 40100 is 9 * 4096 + 3236, so its size is 9 * 4096 + 3236 - 100 =
        // 40000, which finish accepts. Negative sizes belong to empty rows: 12345 lies 57 bytes
        // into block 3, which gives -57.
        Fields expected;  // SS, EB, SN, RB, LMB
        std::int64_t size;
    } cases[] = {
        {"a row across a block boundary", {{0, 0}, {1, 4000}, {2, 4200}}, 5000, 1, {0, 1, 1, 104, 4000}, 200},
        {"a row inside one later block", {{0, 0}, {1, 8200}, {2, 8300}}, 9000, 1, {2, 2, 0, 108, 8200}, 100},
        {"an empty row after it", {{0, 0}, {1, 8200}}, 8300, 2, {2, 2, 0, 0, 8300}, -108},
        {"a row ending on a block boundary", {{0, 0}, {1, 4096}}, 8192, 1, {1, 2, 1, 0, 4096}, 4096},
        {"the first row ending on a block boundary", {{0, 0}, {1, 4096}}, 8192, 0, {0, 1, 1, 0, 0}, 4096},
        {"a first entry in a later row leaves row 0 empty", {{3, 0}}, 50, 0, {0, 0, 0, 0, 0}, 0},
        {"only あ entries", {{69, 0}, {69, 40}, {69, 70}}, 100, 69, {0, 0, 0, 100, 0}, 100},
        {"the last row may be large", {{0, 0}, {5, 100}}, 40100, 5, {0, 9, 9, 3236, 100}, 40000},
        {"a skipped row is empty where the next row starts", {{0, 0}, {4, 5000}}, 5001, 2, {1, 1, 0, 0, 5000}, -904},
        {"rows after the last are empty at the end", {{0, 0}, {4, 5000}}, 12345, 69, {3, 3, 0, 0, 12345}, -57},
        {"no entries at all", {}, 0, 0, {0, 0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        RowTracker tracker;
        track(tracker, c.entries, c.end);
        EXPECT_EQ(fields(tracker.records[c.row]), c.expected) << c.why;
        EXPECT_EQ(row_size(tracker.records[c.row]), c.size) << c.why;
    }
}

TEST(RowTracker, RowChangesOnlyWhenALaterRowBegins)
{
    RowTracker tracker;
    tracker.add_entry(0, 0);
    tracker.add_entry(3, 5000);
    Fields opened = fields(tracker.records[3]);
    // An open row has just its start, so EB is still 0 although SS is 1. EB, SN and RB mean
    // nothing until the row is closed.
    EXPECT_EQ(opened, (Fields{1, 0, 0, 0, 5000}));
    tracker.add_entry(3, 6000);
    tracker.add_entry(3, 7000);
    EXPECT_EQ(fields(tracker.records[3]), opened);
    // Row 3 ends here: 9000 is 2 * 4096 + 808, so EB is 2, SN is 2 - 1 and RB is 808. The entries
    // at 6000 and 7000 left no trace.
    tracker.add_entry(4, 9000);
    EXPECT_EQ(fields(tracker.records[3]), (Fields{1, 2, 1, 808, 5000}));
}

TEST(RowTracker, MarksEverySkippedRowInOrder)
{
    RowTracker tracker;
    // Row 0 is missing from the list although it holds no bytes: it is open from the start, so it
    // gets closed at offset 0 and is not reported as skipped.
    std::vector<int> expected = rows(1, 1);
    for (int row : rows(3, 4))
        expected.push_back(row);
    for (int row : rows(6, 69))
        expected.push_back(row);
    EXPECT_EQ(track(tracker, {{2, 0}, {5, 10}}, 20), expected);

    RowTracker empty;
    EXPECT_EQ(track(empty, {}, 0), rows(1, 69));
    for (const auto& record : empty.records)
        EXPECT_EQ(fields(record), (Fields{0, 0, 0, 0, 0}));
}

TEST(RowTracker, RowOtherThanTheLastHoldsAtMost16383Bytes)
{
    struct Case {
        const char* why;
        std::vector<Entry> entries;  // the last one is the step looked at
        RowStep::Kind kind;
        int row;              // RowTooLarge: the row, and
        std::int64_t excess;  //   its bytes beyond the limit
        std::vector<int> skipped;
    } cases[] = {
        {"16383 bytes, next row follows", {{0, 0}, {1, 16383}}, RowStep::Kind::Accepted, 0, 0, {}},
        {"16383 bytes, rows skipped", {{0, 0}, {3, 16383}}, RowStep::Kind::Accepted, 0, 0, {1, 2}},
        {"16384 bytes, next row follows", {{0, 0}, {1, 16384}}, RowStep::Kind::RowTooLarge, 0, 1, {}},
        // the caller reports the overflow before any warning of the skipped rows
        {"16384 bytes, rows skipped", {{0, 0}, {3, 16384}}, RowStep::Kind::RowTooLarge, 0, 1, {1, 2}},
        {"a later row overflowing by 5000 bytes", {{0, 0}, {2, 100}, {3, 21483}}, RowStep::Kind::RowTooLarge, 2,
         5000, {}},
    };
    for (const auto& c : cases) {
        RowTracker tracker;
        // Declared outside the loop so that the step of the last entry is still there for the
        // checks below.
        RowStep step;
        for (const auto& e : c.entries)
            step = tracker.add_entry(e.row, e.offset);
        EXPECT_EQ(step.kind, c.kind) << c.why;
        EXPECT_EQ(skipped_by(step), c.skipped) << c.why;
        // In an accepted step row and excess keep their defaults and say nothing. In the last case
        // row 2 runs from 100 to 21483, which is 21383 bytes, 5000 above 16383.
        if (c.kind == RowStep::Kind::RowTooLarge) {
            EXPECT_EQ(step.row, c.row) << c.why;
            EXPECT_EQ(step.excess, c.excess) << c.why;
        }
    }
}

TEST(RowTracker, GoesOnAfterARowTooLarge)
{
    // A checker keeps going: the next row opens as after any other change.
    RowTracker tracker;
    tracker.add_entry(0, 0);
    ASSERT_EQ(tracker.add_entry(2, 20000).kind, RowStep::Kind::RowTooLarge);
    EXPECT_EQ(tracker.cur, 2);
    EXPECT_EQ(fields(tracker.records[1]), (Fields{4, 4, 0, 0, 20000}));
    // This passes only if prev moved to 20000 in the step before. Counted from a prev of 0, row 2
    // would span 4 blocks and come to 16484 bytes, over the limit, instead of 100.
    EXPECT_EQ(tracker.add_entry(3, 20100).kind, RowStep::Kind::Accepted);
    EXPECT_EQ(fields(tracker.records[2]), (Fields{4, 4, 0, 3716, 20000}));
}

TEST(RowTracker, EntryOfAnEarlierRowChangesNothing)
{
    RowTracker tracker;
    tracker.add_entry(0, 0);
    tracker.add_entry(7, 10);
    // The records are an array inside the tracker, so this copy keeps its own values to compare
    // with.
    RowTracker before = tracker;
    // Row 5 was already marked empty when row 7 began. The offset still has to be at least prev,
    // as add_entry asserts that before it looks at the order of rows.
    EXPECT_EQ(tracker.add_entry(5, 20).kind, RowStep::Kind::RowGoesBack);
    EXPECT_EQ(tracker.cur, 7);
    EXPECT_EQ(tracker.prev, 10);
    for (int row = 0; row < ROW_COUNT; ++row)
        EXPECT_EQ(fields(tracker.records[row]), fields(before.records[row])) << row;
}

}  // namespace
