/*
 * Tests decoding, checking and row naming on index images built in memory. The images reach the
 * library through a pipe, so they take the descriptor route of read_index. read_from_pipe returns
 * the index and any message, decoded insists that reading succeeds, and problem_of goes on to
 * check_index and returns its complaint or an empty string. The helpers verify the "pipe: " prefix
 * and strip it, so expected texts start with the problem itself.
 */
#include "index_read.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "index_test_support.h"

namespace {

using Index = zelko_index;

// The index read from a pipe that holds bytes; an empty error if it was read.
Index read_from_pipe(const std::string& bytes, std::string& error)
{
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    // Everything is written before anything is read, so bytes must fit in the pipe's buffer or
    // this call would block; the tests send at most 561.
    EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // The reader sees the end of the data only once the write end is closed; otherwise a short
    // image would leave it waiting.
    close(ends[1]);
    Index index;
    zelko_error failure{};
    error = zelko::read_index(ends[0], "pipe", index, &failure) == ZELKO_OK ? "" : failure.message;
    // A refusal because of the length must carry ZELKO_DAMAGED_INDEX, so a read error cannot pass
    // for one.
    EXPECT_TRUE(error.empty() || (failure.status == ZELKO_DAMAGED_INDEX && error.rfind("pipe: ", 0) == 0)) << error;
    if (!error.empty())
        error = error.substr(6);
    close(ends[0]);
    return index;
}

Index decoded(const std::string& bytes)
{
    EXPECT_EQ(bytes.size(), std::size_t{ZELKO_INDEX_SIZE});
    std::string error;
    Index index = read_from_pipe(bytes, error);
    EXPECT_EQ(error, "");
    return index;
}

std::string problem_of(const std::vector<Fields>& rows)
{
    zelko_error error{};
    // The image must decode without error first; a rule broken between fields or rows is found
    // only by check_index.
    if (zelko::check_index(decoded(index_bytes(rows)), &error) == ZELKO_OK)
        return "";
    std::string message = error.message;
    EXPECT_EQ(error.status, ZELKO_DAMAGED_INDEX);
    EXPECT_EQ(message.substr(0, 6), "pipe: ");
    return message.substr(6);
}

// Row 1 (わ) 0-4000, row 5 (り) 4000-4200 across a block end, row 69 (あ)
// 4200-4300; every other row empty.
std::vector<Fields> three_rows()
{
    std::vector<Fields> rows(70, Fields{1, 1, 0, 0});
    // Empty rows must still name the block of their start: rows 2 to 4 start at 4000, in block 0,
    // while rows 6 to 68 start at 4200, in block 1.
    rows[0] = rows[2] = rows[3] = rows[4] = Fields{0, 0, 0, 0};
    rows[1] = Fields{0, 0, 0, 4000};
    // Starts at 4000 in block 0 and ends at 1 * 4096 + 104 = 4200, so SN is 1 - 0 = 1.
    rows[5] = Fields{0, 1, 1, 104};
    rows[69] = Fields{1, 1, 0, 204};
    return rows;
}

TEST(IndexImage, DerivesEachRowsRange)
{
    Index index = decoded(index_bytes(three_rows()));
    struct Case {
        int row;
        bool has_entries;
        std::int64_t start, end;
    } cases[] = {
        {0, false, 0, 0},        // nothing before it: empty at 0
        {1, true, 0, 4000},
        {4, false, 4000, 4000},  // empty where the next row starts
        {5, true, 4000, 4200},   // starts where row 1 ends, across a block end
        {68, false, 4200, 4200},
        {69, true, 4200, 4300},
    };
    for (const auto& c : cases) {
        const IndexRow& row = index.rows[c.row];
        EXPECT_EQ(row.has_entries, c.has_entries) << c.row;
        EXPECT_EQ(row.start, c.start) << c.row;
        EXPECT_EQ(row.end, c.end) << c.row;
    }
    EXPECT_EQ(index.rows[5].SS, 0u);
    EXPECT_EQ(index.rows[5].EB, 1u);
    EXPECT_EQ(index.rows[5].SN, 1u);
    EXPECT_EQ(index.rows[5].RB, 104u);
    // The same rows must also pass the check, as the cases of InconsistentRowsAreReported each
    // break one row of this set.
    EXPECT_EQ(problem_of(three_rows()), "");
}

TEST(IndexImage, FieldsAreLittleEndianSixteenBits)
{
    // The row starts at 0, so SS is 0 and SN equals EB. RB 4095 is 0x0FFF and would read as 65295
    // with its bytes swapped; 65535 reads the same either way.
    std::vector<Fields> rows = rows_ending_at({{69, 65535LL * 4096 + 4095}});
    Index index = decoded(index_bytes(rows));
    EXPECT_EQ(index.rows[69].EB, 65535u);
    EXPECT_EQ(index.rows[69].SN, 65535u);
    EXPECT_EQ(index.rows[69].RB, 4095u);
    EXPECT_EQ(index.rows[69].end, 65535LL * 4096 + 4095);  // the largest offset an index can hold
    EXPECT_EQ(problem_of(rows), "");
}

TEST(IndexImage, InconsistentRowsAreReported)
{
    // Replaces a single row. The ranges of later rows follow from it, but check_index stops at the
    // first row that fails, so one message is expected.
    auto changed = [](int row, Fields fields) {
        std::vector<Fields> rows = three_rows();
        rows[row] = fields;
        return rows;
    };
    // The order of the checks decides which message appears: RB 4096 in row 69 would also give an
    // end of 8192, after the start, but RB is tested first. Ends of 4196 and 4200 against a start
    // of 4200 cover before and equal. In the case of rows 1 and 2, row 2 holds 49900 bytes and
    // passes because no later row has entries.
    struct Case {
        std::vector<Fields> rows;
        const char* problem;
    } cases[] = {
        {changed(5, {0, 1, 0, 104}), "row 5 (り) has SN 0, but EB - SS is 1"},
        {changed(3, {1, 0, 0, 0}), "row 3 (れ) has SN 0, but EB - SS is 65535"},  // a span below 0
        {changed(69, {1, 1, 0, 4096}), "row 69 (あ) has RB 4096, which is not below 4096"},
        {changed(3, {1, 1, 0, 0}), "row 3 (れ) has SS 1, but it starts at offset 4000, in block 0"},
        {changed(69, {0, 1, 1, 204}), "row 69 (あ) has SS 0, but it starts at offset 4200, in block 1"},
        // a row with entries must end after its start
        {changed(69, {1, 1, 0, 100}), "row 69 (あ) ends at offset 4196, not after its start at offset 4200"},
        {changed(69, {1, 1, 0, 104}), "row 69 (あ) ends at offset 4200, not after its start at offset 4200"},
        // only the last row with entries may hold more than 16383 bytes
        {rows_ending_at({{1, 16384}, {69, 16400}}), "row 1 (わ) holds 16384 bytes; only the last row may hold more than 16383"},
        {rows_ending_at({{1, 16383}, {69, 16400}}), ""},
        {rows_ending_at({{1, 100}, {2, 50000}}), ""},
        {rows_ending_at({}), ""},  // no entries at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(problem_of(c.rows), c.problem);
}

}  // namespace

namespace {

TEST(IndexRead, OnlyAnIndexLongFileIsRead)
{
    std::string whole = index_bytes(rows_ending_at({}));
    // The long case is a valid image plus one NUL byte, so its length alone gets it refused. Its
    // message cannot give the real size, as reading stops once the file is known to be too long.
    struct Case {
        std::string bytes;
        const char* error;
    } cases[] = {
        {whole, ""},
        {"", "is 0 bytes long; an index is 560 bytes"},
        {whole.substr(0, 559), "is 559 bytes long; an index is 560 bytes"},
        {whole + '\0', "is longer than 560 bytes; an index is 560 bytes"},
    };
    for (const auto& c : cases) {
        std::string error;
        read_from_pipe(c.bytes, error);
        EXPECT_EQ(error, c.error) << c.bytes.size();
    }
}

TEST(IndexRead, RowsAreNamedByNumberAndHead)
{
    char label[zelko::ROW_LABEL_SIZE];
    zelko::row_label(0, label);
    // The kana in the label needs the C library's converter; without one the label would be just
    // "row 0" and this would fail.
    EXPECT_STREQ(label, "row 0 (ん)");
    zelko::row_label(64, label);
    EXPECT_STREQ(label, "row 64 (か)");
    // Goes the opposite way to the label above: row 64 gives か, and a reading that starts with か
    // gives 64.
    EXPECT_EQ(zelko_row_of_reading("\x82\xA9\x82\xA2", 4), 64);  // かい
    EXPECT_EQ(zelko_row_of_reading("\x82\xA9", 2), 64);
    EXPECT_EQ(zelko_row_of_reading("\x82", 1), -1);          // half a character
    EXPECT_EQ(zelko_row_of_reading("\x82\x9F", 2), -1);     // ぁ heads no row
    EXPECT_EQ(zelko_row_of_reading("\x83\x41", 2), -1);     // ア is katakana
}

}  // namespace
