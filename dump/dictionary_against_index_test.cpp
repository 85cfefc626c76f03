/*
 * Tests check_dictionary with small dictionaries made in memory and index images whose row ends
 * are chosen to fit them or to miss them. The helper check writes the dictionary to a file, loads
 * the index through the library and returns the result with its message, kind and summary. The
 * tests go from matching input through ranges that disagree with the lines and lines that break
 * the syntax to input larger than a read block. The last test calls check_dictionary itself,
 * because its paths are not files that the helper could write.
 */
#include "dictionary_against_index.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "index_test_support.h"
#include "test_support.h"

namespace {

// Entry lines of 11 bytes each, so offsets are multiples of 11.
const std::string WAI = sjis(":わい;/x/\r\n");  // row 1
const std::string WAO = sjis(":わお;/y/\r\n");  // row 1
const std::string RISU = sjis(":りす;/z/\r\n"); // row 5
const std::string AI = sjis(":あい;/w/\r\n");   // row 69
const std::string DICTIONARY = WAI + WAO + RISU + AI;
// Pairs of a row and the offset just after its last line: two lines of 11 bytes end row 1 at 22,
// and one line each ends row 5 at 33 and row 69 at 44.
const std::vector<std::pair<int, std::int64_t>> DICTIONARY_ROWS = {{1, 22}, {5, 33}, {69, 44}};

struct Checked {
    bool ok;
    std::string error;
    ProblemKind kind;
    DictionarySummary summary;
};

// The row ends need not fit the dictionary, but they must make an index that passes
// zelko_index_check, as check_dictionary requires.
Checked check(const std::string& dictionary, const std::vector<std::pair<int, std::int64_t>>& ends)
{
    // Tests run side by side, also from other builds: a file of its own for each.
    std::string path = testing::TempDir() + "dictionary_check_" +
                       testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                       std::to_string(getpid()) + ".dic";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(path, std::ios::binary) << dictionary;
    std::string bytes = index_bytes(rows_ending_at(ends));
    int pipe_ends[2];
    EXPECT_EQ(pipe(pipe_ends), 0);
    // The whole image is written before anyone reads, so it must fit into the pipe's buffer;
    // otherwise this write would block for good.
    EXPECT_EQ(write(pipe_ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // The reader can see the end of the input only once the write end is closed.
    close(pipe_ends[1]);
    zelko_index* index = nullptr;
    zelko_error failure;
    // EXPECT and not ASSERT, which returns without a value and so cannot be used in a function
    // that returns one.
    EXPECT_EQ(zelko_index_read_fd(pipe_ends[0], "pipe", &index, &failure), ZELKO_OK) << failure.message;
    close(pipe_ends[0]);
    EXPECT_EQ(zelko_index_check(index, &failure), ZELKO_OK) << failure.message;
    char error[300] = "";
    Checked checked;
    checked.kind = ProblemKind::Unreadable;  // the one no dictionary of these tests earns
    checked.ok = check_dictionary(path.c_str(), index, checked.summary, Problem{error, sizeof error, &checked.kind});
    checked.error = error;
    zelko_index_close(index);
    std::remove(path.c_str());
    return checked;
}

TEST(DictionaryCheck, MatchingDictionaryPasses)
{
    Checked checked = check(DICTIONARY, DICTIONARY_ROWS);
    EXPECT_TRUE(checked.ok) << checked.error;
    // Four lines of 11 bytes make 44; the rows are only three because row 1 holds two of the
    // lines.
    EXPECT_EQ(checked.summary.lines, 4);
    EXPECT_EQ(checked.summary.bytes, 44);
    EXPECT_EQ(checked.summary.rows, 3);
}

TEST(DictionaryCheck, LinesAreSplitAsTheIndexBuilderSplitsThem)
{
    // In the Ctrl-Z case the four full lines end at 44, and the three bytes before the mark are an
    // unfinished line that is dropped without an error. In the last case the bare LF and CR count
    // as two bytes of the first line, so that line still ends at 11 and AI at 22.
    struct Case {
        const char* why;
        std::string dictionary;
        std::vector<std::pair<int, std::int64_t>> ends;
        long lines;
    } cases[] = {
        {"no entries, no rows", "", {}, 0},
        {"a Ctrl-Z ends the input, a partial line before it included", DICTIONARY + ":\x82\xA0\x1A:garbage", DICTIONARY_ROWS, 4},
        {"a bare LF and a bare CR do not end a line", sjis(":わ\n\r;/x/\r\n") + AI, {{1, 11}, {69, 22}}, 2},
    };
    for (const auto& c : cases) {
        Checked checked = check(c.dictionary, c.ends);
        EXPECT_TRUE(checked.ok) << c.why << ": " << checked.error;
        EXPECT_EQ(checked.summary.lines, c.lines) << c.why;
    }
}

TEST(DictionaryCheck, FirstMismatchIsReported)
{
    // A row starts where the row with entries before it ends, so moving one end shifts two ranges:
    // with row 1 ending at 11 instead of 22, row 5 runs from 11 to 33, as the first message says.
    struct Case {
        std::string dictionary;
        std::vector<std::pair<int, std::int64_t>> ends;
        const char* error;
    } cases[] = {
        // row 1's range ends a line early, so its second line lies in row 5's range
        {DICTIONARY, {{1, 11}, {5, 33}, {69, 44}},
         "line 2 (offset 11) is an entry of row 1 (わ), but lies in the range of row 5 (り), offsets 11 to 33"},
        // a range that ends inside a line
        {DICTIONARY, {{1, 16}, {5, 33}, {69, 44}},
         "line 2 (offsets 11 to 22) crosses the end of the range of row 1 (わ) at offset 16"},
        {DICTIONARY, {{1, 22}, {5, 30}, {69, 44}},
         "line 3 (offsets 22 to 33) crosses the end of the range of row 5 (り) at offset 30"},
        // an entry of a row the index has as empty
        {WAI + WAO + sjis(":るす;/z/\r\n") + AI, DICTIONARY_ROWS,
         "line 3 (offset 22) is an entry of row 4 (る), but lies in the range of row 5 (り), offsets 22 to 33"},
        // the dictionary goes on after the last range
        {DICTIONARY + AI, DICTIONARY_ROWS,
         "line 5 (offset 44), an entry of row 69 (あ), lies after the last row's range, which ends at offset 44"},
        {AI, {}, "line 1 (offset 0), an entry of row 69 (あ), lies after the last row's range, which ends at offset 0"},
        // the dictionary stops before the last range ends
        {WAI + WAO + RISU, DICTIONARY_ROWS,
         "the dictionary ends at offset 33, inside the range of row 69 (あ), offsets 33 to 44"},
        {"", DICTIONARY_ROWS, "the dictionary ends at offset 0, inside the range of row 1 (わ), offsets 0 to 22"},
        // lines that belong to no row
        {WAI + sjis(":アオ;/y/\r\n") + RISU + AI, DICTIONARY_ROWS,
         "line 2 (offset 11) is no entry of any row: it does not begin with \":\" and a row head"},
        {WAI + sjis("わおい;/y/\r\n") + RISU + AI, DICTIONARY_ROWS,
         "line 2 (offset 11) is no entry of any row: it does not begin with \":\" and a row head"},
        {"\r\n", {{1, 2}}, "line 1 (offset 0) is no entry of any row: it does not begin with \":\" and a row head"},
        // the file ends inside a line
        {WAI + WAO + RISU + AI.substr(0, 9), DICTIONARY_ROWS,
         "line 4 (offset 33) has no CR LF: the file ends inside it"},
    };
    for (const auto& c : cases) {
        Checked checked = check(c.dictionary, c.ends);
        EXPECT_FALSE(checked.ok) << escaped(c.dictionary);
        EXPECT_EQ(checked.error, c.error) << escaped(c.dictionary);
        // The helper starts kind as Unreadable, so Wrong here proves that the refusal set it.
        EXPECT_EQ(checked.kind, ProblemKind::Wrong) << escaped(c.dictionary);
    }
}

TEST(DictionaryCheck, LinesThatAreNoEntriesAreRefused)
{
    // Each line is the second line of row 1 (わ), offsets 11 to 22 or more.
    struct Case {
        const char* why;
        std::string line;
        const char* error;
    } cases[] = {
        {"a TAB", sjis(":わお;/y\t/\r\n"), "line 2 (offset 11) is no entry: it holds a TAB character"},
        {"a colon inside", sjis(":わお;/y:/\r\n"), "line 2 (offset 11) is no entry: it holds a \":\" after its first byte"},
        {"no semicolon before the words", sjis(":わお/y/\r\n"),
         "line 2 (offset 11) is no entry: its header does not end in \";\" before the first \"/\""},
        {"two semicolons", sjis(":わ;;/y/\r\n"), "line 2 (offset 11) is no entry: it holds a second \";\""},
        {"an empty word", sjis(":わお;/y///\r\n"), "line 2 (offset 11) is no entry: it holds an empty word (\"//\")"},
        {"no slash at the end", sjis(":わお;/yy\r\n"),
         "line 2 (offset 11) is no entry: it does not end in \"/\" before its CR LF"},
        {"one byte too long for the line buffer", sjis(":わお;/") + std::string(1014, 'y') + "/\r\n",
         "line 2 (offset 11) is too long: an entry line holds at most 1021 bytes before its CR LF"},
    };
    for (const auto& c : cases) {
        std::string dictionary = WAI + c.line;
        // Row 1 reaches to the end of the file however long the second line is, so the ranges fit
        // and only the line itself can cause the refusal.
        Checked checked = check(dictionary, {{1, static_cast<std::int64_t>(dictionary.size())}});
        EXPECT_FALSE(checked.ok) << c.why;
        EXPECT_EQ(checked.error, c.error) << c.why;
        EXPECT_EQ(checked.kind, ProblemKind::Wrong) << c.why;
    }
    // The longest line the index builder takes.
    std::string longest = WAI + sjis(":わお;/") + std::string(1013, 'y') + "/\r\n";
    // The line has 7 bytes up to its first slash, so 7 + 1013 + 1 = 1021 bytes come before the CR
    // LF, exactly the limit. The refused case above has one y more and comes to 1022.
    Checked checked = check(longest, {{1, static_cast<std::int64_t>(longest.size())}});
    EXPECT_TRUE(checked.ok) << checked.error;
}

TEST(DictionaryCheck, LinesAcrossReadBlocks)
{
    // A last row far larger than one read block, lines of many lengths.
    std::string dictionary = WAI;
    // Starts at 1 to count WAI; the loop adds one for each line it appends.
    long lines = 1;
    // Each line is a byte longer than the one before, from 9 bytes on, so line ends fall at
    // varying places in the blocks. The remainder keeps a line to at most 5 + 900 + 3 = 908 bytes,
    // below the length limit.
    for (int i = 0; dictionary.size() < 300000; ++i, ++lines)
        dictionary += sjis(":あ;/") + std::string(static_cast<std::size_t>(1 + i % 900), 'x') + "/\r\n";
    Checked checked = check(dictionary, {{1, 11}, {69, static_cast<std::int64_t>(dictionary.size())}});
    EXPECT_TRUE(checked.ok) << checked.error;
    EXPECT_EQ(checked.summary.lines, lines);

    // The same with one line of the wrong row deep inside.
    std::size_t middle = dictionary.find("\r\n", 200000) + 2;
    // middle is just after a CR LF, so at the start of a line. The colon and one two-byte
    // character are replaced by as many bytes, so no offset changes and the row is the only thing
    // wrong.
    dictionary.replace(middle, 3, sjis(":い"));
    checked = check(dictionary, {{1, 11}, {69, static_cast<std::int64_t>(dictionary.size())}});
    EXPECT_FALSE(checked.ok);
    // Only part of the message is compared, since its line number and offset depend on the
    // generated lengths.
    EXPECT_NE(checked.error.find("is an entry of row 68 (い), but lies in the range of row 69 (あ)"), std::string::npos)
        << checked.error;
}

TEST(DictionaryCheck, UnreadableDictionary)
{
    zelko_index* index = nullptr;
    // What the index holds does not matter here, because each case fails at opening or at the
    // first read, before a line is checked.
    ASSERT_EQ(zelko_index_read_buffer(std::string(ZELKO_INDEX_SIZE, '\0').data(), ZELKO_INDEX_SIZE, "empty", &index,
                                      nullptr),
              ZELKO_OK);
    std::string missing = testing::TempDir() + "no-such.dic";
    // On Linux /proc/self/mem can be opened, but a read at offset 0 fails because nothing is
    // mapped there. The system's error texts are expected in English.
    struct Case {
        const char* why;
        std::string path;
        const char* error;
    } cases[] = {
        {"a directory opens, but is no file to read", testing::TempDir(), "is a directory"},
        {"no such file", missing, "cannot open: No such file or directory"},
        {"a file that opens, but fails at its first read", "/proc/self/mem", "cannot read: Input/output error"},
    };
    for (const auto& c : cases) {
        DictionarySummary summary;
        char error[300];
        // Starts as the opposite of the expected kind, so that a refusal that leaves it alone
        // fails the test.
        ProblemKind kind = ProblemKind::Wrong;
        EXPECT_FALSE(check_dictionary(c.path.c_str(), index, summary, Problem{error, sizeof error, &kind})) << c.why;
        EXPECT_STREQ(error, c.error) << c.why;
        EXPECT_EQ(kind, ProblemKind::Unreadable) << c.why;
    }
    zelko_index_close(index);
}

}  // namespace
