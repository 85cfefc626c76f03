/*
 * Drives RowTracker with made-up rows and offsets and checks the records it leaves and the text it
 * prints. Tests that look at records run under printed_by, which keeps the tracker in this
 * process; tests where add_entry may end the run go through capture_exit and compare status and
 * output.
 */
#include "row_tracker.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "dicrows_expected.h"
#include "test_support.h"

namespace {

// Runs body in this process with standard output going to a file, so the
// tracker's records can be looked at afterwards; returns what was printed.
std::string printed_by(const std::function<void()>& body)
{
    // ctest runs each test in a process of its own, side by side
    std::string path = testing::TempDir() + "row_tracker_stdout_XXXXXX";
    // mkstemp writes the unique name over the XXXXXX in place, so path afterwards names the real
    // file.
    int file = mkstemp(path.data());
    // Text still buffered in stdout has to leave before descriptor 1 changes, or it would land in
    // the file.
    std::fflush(stdout);
    int saved = dup(1);
    dup2(file, 1);
    close(file);
    body();
    // Flushed while descriptor 1 is still the file; after the dup2 below, the rest of body's
    // output would go to the real standard output.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    unlink(path.c_str());
    return bytes.str();
}

using Fields = std::array<std::int64_t, 5>;  // SS, EB, SN, RB, LMB

Fields fields(const RowRecord& r)
{
    return {r.SS, r.EB, r.SN, r.RB, r.LMB};
}

struct Entry {
    int row;
    std::int64_t offset;
};

// Feeds the entries and the end of input to a fresh tracker.
void track(RowTracker& tracker, const std::vector<Entry>& entries, std::int64_t end)
{
    // Numbers start at 0. The line text is the same for every entry, since the row is given by the
    // caller and not read from the line.
    long line_number = 0;
    for (const auto& e : entries)
        tracker.add_entry(e.row, e.offset, line_number++, ":x;/y/\r\n");
    tracker.finish(end);
}

TEST(RowTracker, RecordsCountBlocksOfEachRow)
{
    struct Case {
        const char* why;
        std::vector<Entry> entries;
        std::int64_t end;
        int row;          // the row looked at
        Fields expected;  // SS, EB, SN, RB, LMB
        // What row_size gives, which is negative for an empty row not on a block boundary: 12345
        // lies 57 bytes into block 3, hence -57. The 40000-byte row 5 passes because finish closes
        // it, and only add_entry checks the limit.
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
        // The warnings are captured just to keep them out of the test's output; the text is not
        // compared here.
        printed_by([&] { track(tracker, c.entries, c.end); });
        EXPECT_EQ(fields(tracker.records[c.row]), c.expected) << c.why;
        EXPECT_EQ(row_size(tracker.records[c.row]), c.size) << c.why;
    }
}

TEST(RowTracker, RowChangesOnlyWhenALaterRowBegins)
{
    RowTracker tracker;
    printed_by([&] {
        tracker.add_entry(0, 0, 0, "");
        tracker.add_entry(3, 5000, 1, "");
        Fields opened = fields(tracker.records[3]);
        // Only SS and LMB are set on opening. EB, SN and RB stay 0 until the row is closed.
        EXPECT_EQ(opened, (Fields{1, 0, 0, 0, 5000}));
        tracker.add_entry(3, 6000, 2, "");
        tracker.add_entry(3, 7000, 3, "");
        EXPECT_EQ(fields(tracker.records[3]), opened);
        tracker.add_entry(4, 9000, 4, "");
    });
    // Closed at 9000 by the entry of row 4: 9000 = 2 * 4096 + 808, and the start 5000 lies in
    // block 1, so SN is 1.
    EXPECT_EQ(fields(tracker.records[3]), (Fields{1, 2, 1, 808, 5000}));
}

TEST(RowTracker, WarnsOfEverySkippedRowInOrder)
{
    RowTracker tracker;
    // Row 0 is open from the start, so beginning with row 2 warns of row 1 alone, though row 0 is
    // empty too.
    std::string out = printed_by([&] { track(tracker, {{2, 0}, {5, 10}}, 20); });
    EXPECT_EQ(out, missing(1, 1) + missing(3, 4) + missing(6, 69));

    RowTracker empty;
    EXPECT_EQ(printed_by([&] { empty.finish(0); }), missing(1, 69));
    for (const auto& record : empty.records)
        EXPECT_EQ(fields(record), (Fields{0, 0, 0, 0, 0}));
}

TEST(RowTracker, RowOtherThanTheLastHoldsAtMost16383Bytes)
{
    // 16384 is exactly four blocks, so SN is 4 and RB is 0, and the excess over 16383 is 1.
    std::string overflow_of_row_0 = crlf(sjis("\n*************エラー（エントリー数オーバーフロー）**************\n\n")) +
                                    report_line(0, 0, 0, 4, 0, 16384) + "\r\n" +
                                    crlf(sjis("*****[ん]行のエントリー数が[1バイト]オーバーフローしました*****\n"));
    // The last overflow case closes row 2 at 21483 = 5 * 4096 + 1003; less its start at 100 that
    // is 21383 bytes, 5000 over the limit. Row 1 was skipped at offset 100 and is reported with
    // size 0, not -100.
    struct Case {
        const char* why;
        std::vector<Entry> entries;
        int status;  // 100: the entries were accepted
        std::string out;
    } cases[] = {
        {"16383 bytes, next row follows", {{0, 0}, {1, 16383}}, 100, ""},
        {"16383 bytes, rows skipped", {{0, 0}, {3, 16383}}, 100, missing(1, 2)},
        {"16384 bytes, next row follows", {{0, 0}, {1, 16384}}, 1, overflow_of_row_0},
        // the overflow ends the run before the skipped rows are reported
        {"16384 bytes, rows skipped", {{0, 0}, {3, 16384}}, 1, overflow_of_row_0},
        {"a later row overflowing by 5000 bytes",
         {{0, 0}, {2, 100}, {3, 21483}},
         1,
         missing(1, 1) + crlf(sjis("\n*************エラー（エントリー数オーバーフロー）**************\n\n")) +
             report_line(0, 0, 0, 0, 100, 100) + report_line(1, 100, 0, 0, 0, 0) +
             report_line(2, 100, 0, 5, 1003, 21383) + "\r\n" +
             crlf(sjis("*****[ろ]行のエントリー数が[5000バイト]オーバーフローしました*****\n"))},
    };
    for (const auto& c : cases) {
        // finish is not called, so no warnings for the rows after the last entry appear in the
        // expected output.
        Captured run = capture_exit([&] {
            RowTracker tracker;
            long line_number = 0;
            for (const auto& e : c.entries)
                tracker.add_entry(e.row, e.offset, line_number++, "");
        });
        EXPECT_EQ(run.status, c.status) << c.why;
        EXPECT_EQ(run.out, c.out) << c.why;
    }
}

TEST(RowTracker, EntryOfAnEarlierRowEndsTheRun)
{
    std::string line = sjis(":りす;/栗鼠/") + "\r\n";
    Captured run = capture_exit([&] {
        RowTracker tracker;
        tracker.add_entry(0, 0, 0, "");
        tracker.add_entry(7, 10, 1, "");
        tracker.add_entry(5, 20, 2, line.c_str());
    });
    // The move from row 0 to row 7 is accepted and warns of rows 1 to 6 before the entry of row 5,
    // lower than the open row 7, ends the run.
    EXPECT_EQ(run.status, 1);
    // two lines only, the second showing the line as stored and so an empty line
    EXPECT_EQ(run.out, missing(1, 6) + crlf(sjis("*****エントリーの並びが不正です。*****************\n") +
                                            "[Line:2]" + line + "\n"));
}

}  // namespace
