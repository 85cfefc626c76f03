// The dictionary through the C interface: opening it checks it whole
// against its index, and a lookup finds its entries reading only the
// blocks of the reading's row.
#include "lookup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "index_format.h"
#include "index_test_support.h"
#include "test_support.h"

namespace {

// A dictionary spelled line by line, with the index of its rows beside it.
struct Source {
    // Held in Shift-JIS, as the file will hold it, so its size is the file offset at which the
    // next line starts.
    std::string bytes;
    std::vector<std::pair<int, std::int64_t>> ends;  // row, end offset

    // Adds an entry line (UTF-8, without its CR LF) of row.
    Source& add(int row, const std::string& line)
    {
        // The end offsets are taken from the converted bytes with the CR LF included, so the line
        // must be appended before its row's end is noted.
        bytes += sjis(line) + "\r\n";
        // A line of the same row as the one before moves that row's end instead of adding a second
        // one: in small_source the two lines of row 1 give {1, 14} and then {1, 27}. The lines of
        // a row must therefore be added one after the other.
        if (!ends.empty() && ends.back().first == row)
            ends.back().second = static_cast<std::int64_t>(bytes.size());
        else
            ends.push_back({row, static_cast<std::int64_t>(bytes.size())});
        return *this;
    }
    // Made from the ends alone, so a test can hand over changed bytes together with the index that
    // describes the bytes before the change.
    std::string index() const { return index_bytes(rows_ending_at(ends)); }
};

// Row 1 (わ), row 5 (り) and row 64 (か), with a header that is the prefix
// of others and a header twice.
Source small_source()
{
    Source source;
    // A kana or kanji takes two bytes in Shift-JIS, so this line is 1 + 6 + 2 + 2 + 1 + 2 = 14
    // bytes long and the next 13, and row 1 ends at 27. わたし stands before わ so that an exact
    // lookup of わ must pass over a line that merely starts with it.
    source.add(1, ":わたし;/私/").add(1, ":わ;/輪/和/");
    source.add(5, ":りんご;/林檎/");
    // The lines are 18, 18, 12 and 14 bytes long and start at 43, 61, 79 and 91; the dictionary
    // ends at 105. Tests below spell these offsets out, so a change to a word or a header here
    // changes them too.
    source.add(64, ":かい;/会/回/貝/").add(64, ":かいしゃ;/会社/").add(64, ":かお;/顔/").add(64, ":かい;/甲斐/");
    return source;
}

const std::string INDEX_PATH = scratch() + "/zelko.idx";
const std::string DICTIONARY_PATH = scratch() + "/zelko.dic";

// Both streams are temporaries, closed and flushed at the end of their statements: the bytes are
// in the files before the caller opens them. Truncating keeps a file that exists and replaces its
// contents.
void write_files(const std::string& index, const std::string& dictionary)
{
    std::ofstream(INDEX_PATH, std::ios::binary | std::ios::trunc) << index;
    std::ofstream(DICTIONARY_PATH, std::ios::binary | std::ios::trunc) << dictionary;
}

// What opening the two files gave: the status and the message ("" when
// they open).
struct Opened {
    zelko_status status = ZELKO_OK;
    std::string message;
};

// Writes the pair, opens it and closes it again, and checks on the way that a failure reports the
// same status in the error as in the return value and gives out no dictionary.
Opened open_files(const std::string& index, const std::string& dictionary)
{
    write_files(index, dictionary);
    zelko_dictionary* opened = nullptr;
    zelko_error error{};
    Opened result;
    result.status = zelko_dictionary_open(INDEX_PATH.c_str(), DICTIONARY_PATH.c_str(), &opened, &error);
    if (result.status != ZELKO_OK) {
        EXPECT_EQ(error.status, result.status);
        EXPECT_EQ(opened, nullptr);
        result.message = error.message;
    }
    // Reached after a failure too, with the null pointer that was just checked.
    zelko_dictionary_close(opened);
    return result;
}

std::string utf8_of(const char* bytes, std::size_t size)
{
    // The macro gives the room for the worst case, so the conversion cannot run out of it; the
    // string is cut to the bytes written afterwards. A failed conversion marks the test as failed
    // but does not stop it.
    std::string utf8(ZELKO_UTF8_ROOM(size), '\0');
    std::size_t written = 0;
    zelko_error error{};
    EXPECT_EQ(zelko_sjis_to_utf8(bytes, size, utf8.data(), utf8.size(), &written, &error), ZELKO_OK) << error.message;
    utf8.resize(written);
    return utf8;
}

// What a lookup found: each entry as "header=word,word,...", and the
// failure that ended it, if one did.
struct Found {
    // In the order the lookup gave them, which is the order of the file. Entries found before a
    // failure stay here beside its status.
    std::vector<std::string> entries;
    zelko_status status = ZELKO_OK;
    std::string error;
};

// The entries of a lookup of the Shift-JIS reading.
Found look_up_sjis(zelko_lookup* lookup, const std::string& reading, zelko_match match)
{
    // Runs a whole lookup the way a caller must: start, then next until it gives no entry, and for
    // each entry its header and its words before the next step. A reading that is refused at the
    // start returns with no entries.
    Found found;
    zelko_error error{};
    found.status = zelko_lookup_start(lookup, reading.data(), reading.size(), match, &error);
    if (found.status != ZELKO_OK) {
        found.error = error.message;
        return found;
    }
    int step;
    // 1 is an entry, 0 the end of the row and -1 a failure, so the step that ended the loop is
    // kept to tell the last two apart.
    while ((step = zelko_lookup_next(lookup, &error)) == 1) {
        std::size_t size = 0;
        // The header and the words point into the lookup's own buffer, which the next step may
        // fill with another chunk: they are converted to strings of their own before going on.
        const char* header = zelko_entry_header(lookup, &size);
        std::string shown = utf8_of(header, size) + "=";
        const char* word = nullptr;
        // Each call hands out one word and moves the lookup past its slash, so the words of an
        // entry can be walked once. The flag leaves out the comma before the first one.
        for (bool first = true; zelko_entry_next_word(lookup, &word, &size); first = false)
            shown += (first ? "" : ",") + utf8_of(word, size);
        found.entries.push_back(shown);
    }
    if (step < 0) {
        found.status = error.status;
        found.error = error.message;
    }
    return found;
}

// The dictionary of source, opened through its index, with a lookup.
class LookupTest : public testing::Test {
protected:
    zelko_dictionary* dictionary = nullptr;
    // Keeps a plain pointer to the dictionary above, so it may not be used once that is closed.
    zelko_lookup* lookup = nullptr;
    void open(const Source& source) { open(source.index(), source.bytes); }
    // Closes what an earlier call opened, so a test can open one pair of files after another in a
    // loop; the files are written after that close.
    void open(const std::string& index, const std::string& bytes)
    {
        close();
        write_files(index, bytes);
        zelko_error error{};
        // A failed ASSERT leaves this function, not the test that called it. The lookup is then
        // still null, and starting a lookup on null is answered with a bad argument rather than a
        // crash.
        ASSERT_EQ(zelko_dictionary_open(INDEX_PATH.c_str(), DICTIONARY_PATH.c_str(), &dictionary, &error), ZELKO_OK)
            << error.message;
        ASSERT_EQ(zelko_lookup_create(dictionary, &lookup, &error), ZELKO_OK) << error.message;
    }
    void close()
    {
        // The lookup goes first because it points at the dictionary. Both pointers are set to null
        // afterwards, so that TearDown can call this again after a test or a failed open.
        zelko_lookup_free(lookup);
        zelko_dictionary_close(dictionary);
        lookup = nullptr;
        dictionary = nullptr;
    }
    // Takes UTF-8, as the tests are written, and converts it; readings that are no whole Shift-JIS
    // text go to look_up_sjis directly.
    Found look_up(const std::string& reading, zelko_match match = ZELKO_EXACT)
    {
        return look_up_sjis(lookup, sjis(reading), match);
    }
    // Runs after a failed assertion as well, so nothing a test opened is left behind.
    void TearDown() override { close(); }
};

TEST_F(LookupTest, FindsTheEntriesOfAReading)
{
    open(small_source());
    using Entries = std::vector<std::string>;
    struct Case {
        const char* reading;
        zelko_match match;
        Entries entries;
    } cases[] = {
        {"わ", ZELKO_EXACT, {"わ=輪,和"}},  // the second line of its row
        {"わたし", ZELKO_EXACT, {"わたし=私"}},
        {"りんご", ZELKO_EXACT, {"りんご=林檎"}},
        {"かい", ZELKO_EXACT, {"かい=会,回,貝", "かい=甲斐"}},  // both lines, in file order
        {"かい", ZELKO_PREFIX, {"かい=会,回,貝", "かいしゃ=会社", "かい=甲斐"}},
        {"か", ZELKO_PREFIX, {"かい=会,回,貝", "かいしゃ=会社", "かお=顔", "かい=甲斐"}},
        {"か", ZELKO_EXACT, {}},        // a row head alone is no header here
        {"かいしゃいん", ZELKO_PREFIX, {}},  // longer than every header
        {"ん", ZELKO_PREFIX, {}},       // row 0 has no entries
        {"あい", ZELKO_EXACT, {}},      // nor has row 69, after the last row with entries
        {"ろ", ZELKO_EXACT, {}},        // row 2 lies between rows with entries
        {"アイ", ZELKO_EXACT, {}},      // katakana heads no row
        {"ぁ", ZELKO_PREFIX, {}},       // nor does a small kana
        {"abc", ZELKO_PREFIX, {}},
        {"か;", ZELKO_PREFIX, {}},      // no header holds the bytes that end one
        {"かお;/顔", ZELKO_PREFIX, {}},
    };
    // The readings with a ";" reach different checks. "か;" makes a needle that no line holds,
    // since か alone is no header. "かお;/顔" is found in the line at 79, but the reading is 8 bytes
    // long and the header 4, so find_match passes over the line.
    for (const auto& c : cases) {
        Found found = look_up(c.reading, c.match);
        // A reading that finds nothing is no failure, whether its row is empty, it heads no row or
        // its row just lacks it.
        EXPECT_EQ(found.error, "") << c.reading;
        EXPECT_EQ(found.entries, c.entries) << c.reading << (c.match == ZELKO_PREFIX ? " (prefix)" : "");
    }
    // The entry found: where its line starts, and its words once each.
    zelko_error error{};
    // The converted reading is a temporary that is gone after this statement; the lookup has
    // copied it into its needle by then. Its size is 4, two bytes for each kana.
    ASSERT_EQ(zelko_lookup_start(lookup, sjis("かお").data(), 4, ZELKO_EXACT, &error), ZELKO_OK);
    ASSERT_EQ(zelko_lookup_next(lookup, &error), 1);
    // Row 64 starts at 43, and two lines of 18 bytes stand before this one: 43 + 18 + 18 = 79.
    EXPECT_EQ(zelko_entry_offset(lookup), 79);
    const char* word = nullptr;
    std::size_t size = 0;
    EXPECT_EQ(zelko_entry_next_word(lookup, &word, &size), 1);
    // The line holds one word, 顔; past its final slash there is nothing more to hand out.
    EXPECT_EQ(zelko_entry_next_word(lookup, &word, &size), 0);
    EXPECT_EQ(zelko_lookup_next(lookup, &error), 0);
    // The next step clears the entry before it searches, so after the last entry the old header is
    // no longer given out.
    EXPECT_EQ(zelko_entry_header(lookup, &size), nullptr);
}

TEST_F(LookupTest, ReadingsThatCannotBeLookedUp)
{
    open(small_source());
    // The size is judged before the reading's row is sought, which needs at least a first
    // character.
    Found empty = look_up("");
    EXPECT_EQ(empty.status, ZELKO_BAD_READING);
    EXPECT_EQ(empty.error, "the reading is empty");
    // か is 82 A9, and the 82 after it is a lead byte without its second byte: stepping over whole
    // characters goes from 2 to 4, past the size of 3, and that is how the cut is noticed.
    Found cut = look_up_sjis(lookup, "\x82\xA9\x82", ZELKO_PREFIX);
    EXPECT_EQ(cut.status, ZELKO_BAD_READING);
    EXPECT_EQ(cut.error, "the reading ends inside a double-byte character");
    // The start marks the lookup as done before it judges the reading, so a refused one leaves
    // nothing to step through. No failure is reported here, so the error may be null.
    EXPECT_EQ(zelko_lookup_next(lookup, nullptr), 0);  // nothing started
}

TEST_F(LookupTest, AnEntryHoldsAnyNumberOfWords)
{
    // dicrows takes this line: a NUL hides the empty words from its rules.
    // It holds 1015 words, the first the NUL, the others empty.
    Source source;
    // 5 bytes up to the first slash, the NUL, 1015 slashes and the CR LF make 1023. The NUL needs
    // a string with an explicit size, since a literal would end at it.
    source.bytes = sjis(":か;/") + std::string(1, '\0') + std::string(1015, '/') + "\r\n";
    // The line was not added through add, so the row's end is set by hand.
    source.ends = {{64, static_cast<std::int64_t>(source.bytes.size())}};
    ASSERT_EQ(source.bytes.size(), 1023u);
    open(source);
    zelko_error error{};
    ASSERT_EQ(zelko_lookup_start(lookup, sjis("か").data(), 2, ZELKO_EXACT, &error), ZELKO_OK);
    ASSERT_EQ(zelko_lookup_next(lookup, &error), 1) << error.message;
    std::vector<std::string> words;
    const char* word = nullptr;
    std::size_t size = 0;
    // The last empty word starts on the final slash itself, so the lookup may stop only once it
    // stands behind that slash; stopping on it would give 1014 words. The size must be used to
    // copy a word, as the first one is a NUL.
    while (zelko_entry_next_word(lookup, &word, &size))
        words.push_back(std::string(word, size));
    ASSERT_EQ(words.size(), 1015u);
    EXPECT_EQ(words[0], std::string(1, '\0'));
    EXPECT_EQ(words[1014], "");
    EXPECT_EQ(zelko_lookup_next(lookup, &error), 0);
}

TEST_F(LookupTest, ARowUnderTheLimitIsReadInOneReadOfItsBlocks)
{
    // Row 1 fills block 0 and ends in block 1; row 5 starts there and ends
    // in block 4; row 64, the last, follows.
    Source source;
    // The lines are 11 to 13 bytes long, so the row ends just after 5000, inside block 1 (4096 to
    // 8191).
    for (int i = 0; source.bytes.size() < 5000; ++i)
        source.add(1, ":わ" + std::string(i % 2 ? "い" : "う") + ";/" + std::to_string(i) + "/");
    std::int64_t row_5_start = static_cast<std::int64_t>(source.bytes.size());
    // About 16000 bytes, which keeps the row under the limit of 16383. Every third line is headed
    // りか, which gives well over the 100 entries expected below.
    for (int i = 0; source.bytes.size() < 5000 + 16000; ++i)
        source.add(5, ":り" + std::string(i % 3 ? "ん" : "か") + ";/" + std::to_string(i) + "/");
    std::int64_t row_5_end = static_cast<std::int64_t>(source.bytes.size());
    source.add(64, ":か;/蚊/");
    open(source);
    Found found = look_up("りか", ZELKO_EXACT);
    EXPECT_EQ(found.error, "");
    EXPECT_GT(found.entries.size(), 100u);
    // One read is enough because it starts at the row's block and asks for three bytes past the
    // row's end: the line end before the row and the start of row 64 are both judged from the same
    // bytes.
    EXPECT_EQ(lookup->reads, 1);
    // The row starts a little after 5000, so this rounds down to 4096, the start of block 1.
    EXPECT_EQ(lookup->read_from, row_5_start / 4096 * 4096);
    // The position moves on by the row's bytes alone; the three bytes asked for past its end are
    // not counted.
    EXPECT_EQ(lookup->read_at, row_5_end);
}

TEST_F(LookupTest, ALargeLastRowIsReadAChunkAtATime)
{
    // Row 64 (か) ends inside block 1; the last row, あ, spans more than three
    // chunks, with lines of every length up to the longest across their ends.
    Source source;
    // Stops within a line of 6000, so the last row starts inside block 1 and its first chunk also
    // holds lines of row 64, which the lookup must skip.
    for (int i = 0; source.bytes.size() < 6000; ++i)
        source.add(64, ":かき;/" + std::to_string(i) + "/");
    int lines = 0;
    // Stepping by 37 modulo 1010 mixes short and long words (1, 38, 75 and so on), so the lines
    // are 11 to 1020 bytes long and the ends of the chunks fall inside lines, which must be
    // carried over to the next chunk.
    for (int i = 0; source.bytes.size() < 6000 + 3 * zelko::LOOKUP_CHUNK + 100; ++i, ++lines)
        source.add(69, ":あ" + std::string(i % 2 ? "い" : "う") + ";/" + std::string(1 + i * 37 % 1010, 'x') + "/");
    source.add(69, ":あお;/" + std::string(1013, 'y') + "/");  // 1023 bytes, the longest line
    open(source);

    Found found = look_up("あ", ZELKO_PREFIX);
    EXPECT_EQ(found.error, "");
    // A line lost or found twice where two chunks meet would change this count.
    EXPECT_EQ(found.entries.size(), static_cast<std::size_t>(lines + 1));
    EXPECT_EQ(found.entries.back(), "あお=" + std::string(1013, 'y'));
    // Block 1 onwards, where row 69 starts, to its end, in four chunks, and
    // one small read of what follows its end.
    EXPECT_EQ(lookup->read_from, 4096);
    EXPECT_EQ(lookup->read_at, static_cast<std::int64_t>(source.bytes.size()));
    // From 4096 to the end are a little more than three chunks of 131072 bytes, so the fourth read
    // is a short one. The row does not end inside the first chunk, so the bytes after its end,
    // judged together with that chunk, need the fifth.
    EXPECT_EQ(lookup->reads, 5);
    // い stands in the lines with an odd number, which are half of them, rounded down; the あお line
    // at the end does not match.
    EXPECT_EQ(look_up("あい").entries.size(), static_cast<std::size_t>(lines / 2));
}

// The index made for source, with the dictionary changed to bytes.
Opened opened_changed(const Source& source, const std::string& bytes)
{
    // An edit that changed the size could be noticed by the size alone, so the helper insists on
    // edits that keep it.
    EXPECT_EQ(bytes.size(), source.bytes.size());
    return open_files(source.index(), bytes);
}

TEST(DictionaryOpen, ASameSizeEditThatMovesALineIsAStaleIndex)
{
    // Rows わ (1) and り (5), then the last row か (64), lines of three each.
    Source source;
    // Each of the nine lines is 12 bytes long, so the rows end at 36, 72 and 108 and line n starts
    // at 12 * (n - 1).
    source.add(1, ":わい;/一/").add(1, ":わう;/二/").add(1, ":われ;/三/");
    source.add(5, ":りい;/四/").add(5, ":りう;/五/").add(5, ":りれ;/六/");
    source.add(64, ":かい;/七/").add(64, ":かう;/八/").add(64, ":かれ;/九/");
    // Changes the first place that holds the old text. The text must be there: otherwise find
    // gives npos and replace throws.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string changed = source.bytes;
        std::string old_bytes = sjis(from), new_bytes = sjis(to);
        changed.replace(changed.find(old_bytes), old_bytes.size(), new_bytes);
        return changed;
    };
    const std::string stale = INDEX_PATH + " does not describe " + DICTIONARY_PATH + ": ";
    struct Case {
        const char* why;
        std::string dictionary;
        zelko_status status;
        std::string message;
    } cases[] = {
        {"the last line of a row into the next row", replaced(":われ;", ":りれ;"), ZELKO_STALE_INDEX,
         stale + "row 1 (わ) ends at offset 24 in the dictionary, but the index says it ends at offset 36; run dicrows "
                 "again"},
        {"the first line of a row into the row before", replaced(":りい;", ":わい;"), ZELKO_STALE_INDEX,
         stale + "row 1 (わ) ends at offset 48 in the dictionary, but the index says it ends at offset 36; run dicrows "
                 "again"},
        {"a line in the middle of a row, into another row", replaced(":りう;", ":かう;"), ZELKO_STALE_INDEX,
         stale + "line 6, at offset 60, is an entry of row 5 (り) after the entries of row 64 (か); run dicrows again"},
        {"a line of the last row, into a row before", replaced(":かう;", ":りう;"), ZELKO_STALE_INDEX,
         stale + "line 8, at offset 84, is an entry of row 5 (り) after the entries of row 64 (か); run dicrows again"},
        {"a typo that leaves every line in its row", replaced("/五/", "/伍/"), ZELKO_OK, ""},
        {"a header changed within its row", replaced(":かい;", ":かお;"), ZELKO_OK, ""},
        {"a line that breaks a rule", replaced("/八/", "//八"), ZELKO_DAMAGED_DICTIONARY,
         DICTIONARY_PATH + ": line 8, at offset 84, holds an empty word (\"//\"); dicrows refuses it"},
        {"a line that heads no row", replaced(":かう;", ":カう;"), ZELKO_DAMAGED_DICTIONARY,
         DICTIONARY_PATH + ": line 8, at offset 84, starts with no row's head; dicrows refuses it"},
    };
    for (const auto& c : cases) {
        Opened opened = opened_changed(source, c.dictionary);
        EXPECT_EQ(opened.status, c.status) << c.why;
        EXPECT_EQ(opened.message, c.message) << c.why;
    }
}

TEST(DictionaryOpen, TheIndexMustBeTheOneDicrowsMakes)
{
    Source source = small_source();
    const std::string index = source.index();
    const std::string stale = INDEX_PATH + " does not describe " + DICTIONARY_PATH + ": ";
    std::string wrong_sn = index;
    // The index has 8 bytes for each of its 70 rows, 560 in all, so this is byte 44, inside the
    // entry of row 5.
    wrong_sn[5 * 8 + 4] = 1;  // row 5 (り): SN 1, though EB - SS is 0
    std::string too_large;
    // Stops at the first line that takes row 1 over 16383 bytes, the most a row before the last
    // may hold.
    for (int i = 0; too_large.size() <= 16383; ++i)
        too_large += sjis(":わ;/" + std::to_string(i) + "/\r\n");
    // Taken before the か line is added, so that it is the size of row 1 alone, as the message
    // gives it.
    const std::string row_1_bytes = std::to_string(too_large.size());
    too_large += sjis(":か;/蚊/\r\n");
    struct Case {
        const char* why;
        std::string index, dictionary;
        zelko_status status;
        std::string error;
    } cases[] = {
        {"made from it", index, source.bytes, ZELKO_OK, ""},
        {"a Ctrl-Z after the last line", index, source.bytes + "\x1A" "anything\r\n", ZELKO_OK, ""},
        {"a partial line before a Ctrl-Z", index, source.bytes + sjis(":あ;/") + "\x1A", ZELKO_OK, ""},
        {"no entries, and none in the index", index_bytes(rows_ending_at({})), "", ZELKO_OK, ""},
        {"a line added", index, source.bytes + sjis(":かき;/柿/\r\n"), ZELKO_STALE_INDEX,
         stale + "row 64 (か) ends at offset 117 in the dictionary, but the index says it ends at offset 105; run "
                 "dicrows again"},
        {"a line of a new last row added", index, source.bytes + sjis(":あい;/愛/\r\n"), ZELKO_STALE_INDEX,
         stale + "row 69 (あ) ends at offset 117 in the dictionary, but the index says it has no entries; run dicrows "
                 "again"},
        {"a partial line at the end", index, source.bytes + sjis(":あ;/"), ZELKO_DAMAGED_DICTIONARY,
         DICTIONARY_PATH + ": line 8, at offset 105, ends without CR LF; dicrows refuses it"},
        {"a line taken away", index, source.bytes.substr(0, 91), ZELKO_STALE_INDEX,
         stale + "row 64 (か) ends at offset 91 in the dictionary, but the index says it ends at offset 105; run "
                 "dicrows again"},
        {"a row too large", index_bytes(rows_ending_at({{1, 16000}, {64, static_cast<std::int64_t>(too_large.size())}})),
         too_large, ZELKO_STALE_INDEX, stale + "row 1 (わ) holds " + row_1_bytes + " bytes, more than 16383; run dicrows again"},
        {"an index whose rows do not fit together", wrong_sn, source.bytes, ZELKO_DAMAGED_INDEX,
         INDEX_PATH + ": row 5 (り) has SN 1, but EB - SS is 0"},
        {"a file too short for an index", index.substr(0, 100), source.bytes, ZELKO_DAMAGED_INDEX,
         INDEX_PATH + ": is 100 bytes long; an index is 560 bytes"},
    };
    for (const auto& c : cases) {
        Opened opened = open_files(c.index, c.dictionary);
        EXPECT_EQ(opened.status, c.status) << c.why;
        EXPECT_EQ(opened.message, c.error) << c.why;
    }
}

TEST(DictionaryOpen, FilesThatCannotBeRead)
{
    zelko_dictionary* dictionary = nullptr;
    zelko_error error{};
    std::string missing = scratch() + "/missing";
    // Both files are good, so each case fails for the one path that it replaces.
    write_files(small_source().index(), small_source().bytes);
    // /proc/self/mem can be opened, but a read at its start asks for address 0 of the process,
    // where nothing is mapped, and fails: a way to get a read error without a broken disk.
    struct Case {
        std::string index, dictionary;
        zelko_status status;
        std::string error;
    } cases[] = {
        {missing, DICTIONARY_PATH, ZELKO_CANNOT_OPEN,
         missing + ": cannot open: No such file or directory; dicrows makes it of the dictionary, in the dictionary's "
                   "directory"},
        {INDEX_PATH, missing, ZELKO_CANNOT_OPEN, missing + ": cannot open: No such file or directory"},
        {INDEX_PATH, scratch(), ZELKO_NOT_REGULAR_FILE, scratch() + ": is a directory"},
        {INDEX_PATH, "/dev/null", ZELKO_NOT_REGULAR_FILE, "/dev/null: is no regular file"},
        {"/proc/self/mem", DICTIONARY_PATH, ZELKO_CANNOT_READ, "/proc/self/mem: cannot read: Input/output error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zelko_dictionary_open(c.index.c_str(), c.dictionary.c_str(), &dictionary, &error), c.status);
        EXPECT_EQ(error.status, c.status);
        EXPECT_EQ(error.message, c.error);
        // The pointer starts as null and must stay so through each failure.
        EXPECT_EQ(dictionary, nullptr);
    }
    EXPECT_EQ(zelko_dictionary_open(nullptr, DICTIONARY_PATH.c_str(), &dictionary, &error), ZELKO_BAD_ARGUMENT);

    // A message longer than its room is cut, and still ends.
    std::string long_path = scratch() + "/" + std::string(200, 'd') + "/" + std::string(200, 'd') + "/" +
                            std::string(200, 'd');
    EXPECT_EQ(zelko_dictionary_open(INDEX_PATH.c_str(), long_path.c_str(), &dictionary, &error), ZELKO_CANNOT_OPEN);
    // The message starts with the path, which at over 600 bytes fills the whole room: what is left
    // is the path's own first bytes, with the last byte of the room kept for the NUL.
    EXPECT_EQ(std::string(error.message), long_path.substr(0, ZELKO_MESSAGE_SIZE - 1));
}

TEST(DictionaryOpen, PathsAreKeptWholeAndShownOnOneLine)
{
    Source source = small_source();
    // A path longer than 256 bytes, in directories of 100-byte names.
    std::string dir = scratch();
    // Three levels of 100 bytes keep each name short enough for the file system while the whole
    // path grows past 300. The result of mkdir is not looked at: a directory that could not be
    // made shows when the open below fails.
    for (int i = 0; i < 3; ++i) {
        dir += "/" + std::string(100, static_cast<char>('a' + i));
        mkdir(dir.c_str(), 0700);
    }
    std::ofstream(dir + "/zelko.idx", std::ios::binary | std::ios::trunc) << source.index();
    std::ofstream(dir + "/zelko.dic", std::ios::binary | std::ios::trunc) << source.bytes;
    zelko_dictionary* dictionary = nullptr;
    zelko_error error{};
    ASSERT_EQ(zelko_dictionary_open_in(dir.c_str(), &dictionary, &error), ZELKO_OK) << error.message;
    EXPECT_EQ(zelko_dictionary_path(dictionary), dir + "/zelko.dic");
    EXPECT_EQ(zelko_dictionary_index_path(dictionary), dir + "/zelko.idx");
    zelko_dictionary_close(dictionary);
    ASSERT_EQ(zelko_dictionary_open_in((dir + "/").c_str(), &dictionary, &error), ZELKO_OK) << error.message;
    EXPECT_EQ(zelko_dictionary_path(dictionary), dir + "/zelko.dic");  // no second slash
    zelko_dictionary_close(dictionary);

    // The empty name is the current directory.
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // The status is kept and judged only after the way back: an assertion that failed in between
    // would leave the tests after this one in the wrong directory.
    zelko_status status = zelko_dictionary_open_in("", &dictionary, &error);
    ASSERT_EQ(chdir(here), 0);
    ASSERT_EQ(status, ZELKO_OK) << error.message;
    // With an empty directory name no slash is put in front; "/zelko.dic" would name a file in the
    // root.
    EXPECT_STREQ(zelko_dictionary_path(dictionary), "zelko.dic");
    EXPECT_STREQ(zelko_dictionary_index_path(dictionary), "zelko.idx");
    zelko_dictionary_close(dictionary);

    // Control characters of a path are shown escaped.
    std::string odd = scratch() + "/new\nline\ttab\x1B";
    // The directory need not exist, since the message of the failed open is what is wanted. A raw
    // newline in the path would break that message in two.
    EXPECT_EQ(zelko_dictionary_open_in(odd.c_str(), &dictionary, &error), ZELKO_CANNOT_OPEN);
    EXPECT_EQ(std::string(error.message), scratch() + "/new\\nline\\ttab\\x1B/zelko.idx: cannot open: No such file or "
                                                      "directory; dicrows makes it of the dictionary, in the "
                                                      "dictionary's directory");
}

TEST(DictionaryOpen, ADictionaryTooLargeForTheIndexFormat)
{
    // 65536 blocks of lines of row 0: dicrows refuses it too, so the message
    // does not send the reader to it.
    std::FILE* file = std::fopen(DICTIONARY_PATH.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // ":ん;/" is 5 bytes and "/" with the CR LF 3, so the word gets length - 8 bytes. The length
    // must be at least 9: with 8 the word would be empty.
    auto line_of = [](std::size_t length) { return sjis(":ん;/") + std::string(length - 8, 'x') + "/\r\n"; };
    const std::string longest = line_of(1023);
    // The bytes still to be written. The lines must add up to the limit exactly, one byte more
    // than an index can describe.
    std::int64_t left = INDEX_OFFSET_LIMIT;
    std::string block;
    // Whole lines only, so the blocks can be written one after the other: 1025 lines fall one byte
    // short of a megabyte, so the block gets 1026, which is 1049598 bytes.
    while (block.size() < (1u << 20))
        block += longest;
    // Stops early enough to leave more than two of the longest lines, so that the loops below can
    // still fill the rest with whole lines. Here 255 blocks are written and 787966 bytes are left.
    for (; left > static_cast<std::int64_t>(block.size() + 2 * longest.size()); left -= block.size())
        std::fwrite(block.data(), 1, block.size(), file);
    // Goes down to between 1024 and 2046 bytes, an amount that two lines can always share without
    // either being too long or too short.
    for (; left > static_cast<std::int64_t>(2 * longest.size()); left -= longest.size())
        std::fwrite(longest.data(), 1, longest.size(), file);
    // The second line takes the odd byte, so nothing is lost to rounding: the 1279 bytes left
    // become lines of 639 and 640.
    std::string rest = line_of(static_cast<std::size_t>(left / 2)) + line_of(static_cast<std::size_t>(left - left / 2));
    std::fwrite(rest.data(), 1, rest.size(), file);
    std::fclose(file);
    // An index that is sound in itself, though it does not describe this dictionary: the size is
    // what must be reported, not a stale index.
    std::ofstream(INDEX_PATH, std::ios::binary | std::ios::trunc) << index_bytes(rows_ending_at({{0, 1023}}));
    zelko_dictionary* dictionary = nullptr;
    zelko_error error{};
    EXPECT_EQ(zelko_dictionary_open(INDEX_PATH.c_str(), DICTIONARY_PATH.c_str(), &dictionary, &error),
              ZELKO_DAMAGED_DICTIONARY);
    EXPECT_EQ(std::string(error.message), DICTIONARY_PATH + ": is too large for the index format: its lines hold "
                                          "268435456 bytes, and an index describes at most 268435455");
    // A quarter of a gigabyte is not left lying in the scratch directory; write_files makes the
    // file anew for the next test.
    unlink(DICTIONARY_PATH.c_str());
}

TEST(DictionaryOpen, ANamedPipeIsRefusedAtOnce)
{
    // No one writes to the pipes: an open that waited would wait for ever.
    write_files(small_source().index(), small_source().bytes);
    std::string fifo = scratch() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    zelko_dictionary* dictionary = nullptr;
    zelko_error error{};
    auto start = std::chrono::steady_clock::now();
    // The pipe stands in for the dictionary first and for the index next, so both opens are tried.
    EXPECT_EQ(zelko_dictionary_open(INDEX_PATH.c_str(), fifo.c_str(), &dictionary, &error), ZELKO_NOT_REGULAR_FILE);
    EXPECT_EQ(error.message, fifo + ": is no regular file");
    EXPECT_EQ(zelko_dictionary_open(fifo.c_str(), DICTIONARY_PATH.c_str(), &dictionary, &error), ZELKO_NOT_REGULAR_FILE);
    EXPECT_EQ(error.message, fifo + ": is no regular file");
    // Five seconds leave room for a slow machine. An open that waited for a writer would not get
    // here at all, and the test would hang.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    unlink(fifo.c_str());
}

TEST_F(LookupTest, ADictionaryChangedAfterOpeningIsRefused)
{
    Source source = small_source();
    // Row 5 (り) holds offsets 27 to 43, row 64 (か) 43 to 105, in lines
    // starting at 43, 61, 79 and 91.
    auto replaced = [&](std::size_t at, const std::string& bytes) {
        // Overwrites bytes in place, so the offsets of the other lines and the size stay as the
        // index gives them.
        std::string changed = source.bytes;
        changed.replace(at, bytes.size(), bytes);
        return changed;
    };
    const std::string tail = ", but " + INDEX_PATH + " puts it in row 64 (か); run dicrows again";
    // Offset 45 is the second byte of か, so the tab breaks a character. Offset 103 is the CR of
    // the last line: without it the line at 91 has no end before 105, where the row stops. The
    // file still ends at 105, so the check of the row's end passes and the unfinished line is what
    // gets reported.
    struct Case {
        const char* why;
        std::string dictionary;
        std::string error;
    } cases[] = {
        {"an entry of another row", replaced(43, sjis(":り")), "the line at offset 43 is an entry of row 5 (り)" + tail},
        {"a line that breaks the syntax", replaced(45, "\t"), "the line at offset 43 is no entry line" + tail},
        {"no row head at all", replaced(44, "xy"), "the line at offset 43 is no entry of any row" + tail},
        {"a Ctrl-Z inside the row", replaced(62, "\x1A"), "the line at offset 61 holds a Ctrl-Z" + tail},
        {"the row ends inside a line", replaced(103, "x"), "the line at offset 91 goes on after the row's end" + tail},
    };
    for (const auto& c : cases) {
        open(source);
        // Rewrites the file that is already open. The dictionary reads through the descriptor it
        // keeps, so it sees the new bytes; a new file put in place under the same name would leave
        // it reading the old ones.
        std::ofstream(DICTIONARY_PATH, std::ios::binary | std::ios::trunc) << c.dictionary;
        // In the last case かお at 79 is given out before the line at 91 fails, so the entries are
        // not compared here, just how the lookup ended.
        Found found = look_up("かお");
        EXPECT_EQ(found.status, ZELKO_STALE_INDEX) << c.why;
        EXPECT_EQ(found.error, DICTIONARY_PATH + " changed since it was opened: " + c.error) << c.why;
    }

    open(source);
    // Row 64 starts at 43, so the cut at 50 leaves 7 bytes of it, while row 1 and the three bytes
    // after its end at 27 are untouched.
    ASSERT_EQ(truncate(DICTIONARY_PATH.c_str(), 50), 0);
    Found cut = look_up("かい");
    EXPECT_EQ(cut.status, ZELKO_STALE_INDEX);
    EXPECT_EQ(cut.error, DICTIONARY_PATH + " changed since it was opened: it ends at offset 50, before the end of its "
                                           "rows at offset 105; run dicrows again");
    // The same lookup goes on after its failure: a new start resets its state.
    EXPECT_EQ(look_up("わ").entries, std::vector<std::string>{"わ=輪,和"});  // its row is still there

    // Cut before the first block of the row looked up: the message gives the
    // file's end, not where the read started.
    Source long_rows;
    // More than one block of row 1, so that row 64 starts in block 1 and its read at 4096.
    for (int i = 0; long_rows.bytes.size() < 5000; ++i)
        long_rows.add(1, ":わ;/" + std::to_string(i) + "/");
    long_rows.add(64, ":か;/蚊/");
    open(long_rows);
    ASSERT_EQ(truncate(DICTIONARY_PATH.c_str(), 100), 0);
    // The read at 4096 gets nothing from a file of 100 bytes. Counting from where the read stopped
    // would give 4096 as the end, so the size is asked of the file.
    Found shorter = look_up("か");
    EXPECT_EQ(shorter.error, DICTIONARY_PATH + " changed since it was opened: it ends at offset 100, before the end of "
                             "its rows at offset " + std::to_string(long_rows.bytes.size()) + "; run dicrows again");
}

TEST_F(LookupTest, AMatchOutOfRangeIsABadArgument)
{
    open(small_source());
    for (int match : {-1, 2, 1000}) {
        zelko_error error{};
        EXPECT_EQ(zelko_lookup_start(lookup, "\x82\xA9", 2, static_cast<zelko_match>(match), &error),
                  ZELKO_BAD_ARGUMENT);
        EXPECT_EQ(std::string(error.message), "zelko_lookup_start: " + std::to_string(match) + " is no zelko_match");
        // The match is refused before the start touches the lookup. The 0 comes from the lookup
        // being new, as one that was never started counts as done.
        EXPECT_EQ(zelko_lookup_next(lookup, &error), 0);
    }
}

// The entries a plain scan of the dictionary's bytes finds for the
// Shift-JIS reading, up to a Ctrl-Z, as look_up_sjis shows them.
std::vector<std::string> scanned(const std::string& dictionary, const std::string& reading, zelko_match match)
{
    std::vector<std::string> entries;
    // Without a Ctrl-Z find gives npos, and the whole text is taken.
    std::string text = dictionary.substr(0, dictionary.find('\x1A'));
    // Bytes after the last CR LF are no line and are left out.
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        std::string line = text.substr(at, end - at);
        // The position of the ";" before the slash. The search by bytes is sound in Shift-JIS
        // because the second byte of a character is 0x40 or more, above both signs.
        std::size_t first_slash = line.find(";/");
        // Skips the ":" at the start: in ":かい;/会/" the ";" stands at 5, which leaves 4 bytes of
        // header.
        std::string header = line.substr(1, first_slash - 1);
        if (header.compare(0, reading.size(), reading) != 0 || (match == ZELKO_EXACT && header != reading))
            continue;
        std::string shown = utf8_of(header.data(), header.size()) + "=";
        // Goes from slash to slash, and ends because the line's last byte is one: the step behind
        // it reaches the line's size. A line that matches must therefore end with a slash.
        for (std::size_t w = first_slash + 2; w < line.size(); w = line.find('/', w) + 1)
            shown += (w == first_slash + 2 ? "" : ",") + utf8_of(line.data() + w, line.find('/', w) - w);
        entries.push_back(shown);
    }
    return entries;
}

// Rows わ (1), か (64) and the last, あ (69); the lines of か are 12, 12 and
// 16 bytes long, those of あ 12 and 16.
Source edited_source()
{
    Source source;
    // This line is 10 bytes long, so row 64 starts at 10; it ends at 50, where row 69 starts.
    source.add(1, ":わ;/輪/");
    source.add(64, ":かい;/会/").add(64, ":かお;/顔/").add(64, ":かきもち;/餅/");
    source.add(69, ":あい;/愛/").add(69, ":あおい;/葵/");
    return source;
}

TEST_F(LookupTest, AnInsertedLineAsLongAsTheRowsLastIsAStaleIndex)
{
    // The row's bytes still hold whole lines of the row, the last of them
    // pushed out past its end.
    Source source = edited_source();
    open(source);
    std::string bytes = source.bytes;
    // Put in at offset 10, the start of row 64, so every line behind it moves while the index
    // still gives the old offsets.
    bytes.insert(bytes.find(sjis(":かい;")), sjis(":かいこ;/蚕/\r\n"));
    std::ofstream(DICTIONARY_PATH, std::ios::binary | std::ios::trunc) << bytes;
    const std::string error = DICTIONARY_PATH + " changed since it was opened: " + INDEX_PATH + " puts the end of row "
                              "64 (か) at offset 50, but no line of row 69 (あ) starts there; run dicrows again";
    for (zelko_match match : {ZELKO_EXACT, ZELKO_PREFIX}) {
        Found found = look_up(match == ZELKO_EXACT ? "かきもち" : "か", match);
        // The bytes around the row are judged with its first chunk, before any line is searched,
        // so no entry is given out ahead of the failure.
        EXPECT_EQ(found.entries, std::vector<std::string>{}) << match;
        EXPECT_EQ(found.status, ZELKO_STALE_INDEX) << match;
        EXPECT_EQ(found.error, error) << match;
    }
    // Row 1 is followed by the new line, which is also one of か, so the bytes after its end are
    // still what the index leads one to expect.
    EXPECT_EQ(look_up("わ").entries, std::vector<std::string>{"わ=輪"});  // its row is as it was
}

TEST_F(LookupTest, ARowThatStartsItsBlockHasTheLineEndBeforeItReadApart)
{
    // Row わ fills block 0 with 256 lines of 16 bytes; row か starts block 1.
    Source source;
    for (int i = 0; i < 256; ++i)
        source.add(1, ":わ;/" + std::to_string(10000000 + i) + "/");
    source.add(64, ":か;/蚊/");
    ASSERT_EQ(source.bytes.size(), 4096u + 10);
    open(source);
    EXPECT_EQ(look_up("か").entries, std::vector<std::string>{"か=蚊"});
    EXPECT_EQ(lookup->read_from, 4096);
    EXPECT_EQ(lookup->reads, 2);  // the row's block, and the two bytes before it

    std::string joined = source.bytes;
    // Overwrites the CR LF that ends block 0. The bytes of row か are untouched and still read as a
    // whole line, so the two bytes before it are the one sign of the edit.
    joined.replace(4094, 2, "xx");
    std::ofstream(DICTIONARY_PATH, std::ios::binary | std::ios::trunc) << joined;
    Found found = look_up("か");
    EXPECT_EQ(found.status, ZELKO_STALE_INDEX);
    EXPECT_EQ(found.error, DICTIONARY_PATH + " changed since it was opened: " + INDEX_PATH + " puts the start of row 64 "
                           "(か) at offset 4096, but no line ends there; run dicrows again");
}

TEST_F(LookupTest, InPlaceEditsAreRefusedOrAnsweredRight)
{
    Source source = edited_source();
    // Puts the line in front of the given text or, for null, at the end of the dictionary. The
    // size grows, unlike in the edits before opening.
    auto inserted = [&](const char* before, const char* line) {
        std::string bytes = source.bytes;
        bytes.insert(before ? bytes.find(sjis(before)) : bytes.size(), sjis(line));
        return bytes;
    };
    // The new text may be shorter, or empty to delete the line. The old text must occur in the
    // dictionary, or replace throws.
    auto replaced = [&](const char* from, const char* to) {
        std::string bytes = source.bytes;
        std::string old_line = sjis(from);
        bytes.replace(bytes.find(old_line), old_line.size(), sjis(to));
        return bytes;
    };
    struct Case {
        const char* why;
        std::string dictionary;
        const char* head;  // the row the edit is in
        // Whether a prefix lookup of the head must fail. An edit that keeps each line's place and
        // row is not refused, and the new contents are what must be found.
        bool refused;
    } cases[] = {
        {"insert at a row's start, as long as its second line", inserted(":かい;", ":かき;/柿/\r\n"), "か", true},
        {"insert inside a row, as long as its last line", inserted(":かお;", ":かいこ;/蚕/\r\n"), "か", true},
        {"insert at a row's end, a line of that row", inserted(":あい;", ":かも;/鴨/\r\n"), "か", true},
        {"insert at a row's end, a line of the next row", inserted(":あい;", ":あか;/赤/\r\n"), "あ", true},
        {"insert at the last row's start, as long as its last line", inserted(":あい;", ":あかい;/赤/\r\n"), "あ",
         true},
        {"insert after the last row", inserted(nullptr, ":あき;/秋/\r\n"), "あ", true},
        {"insert a Ctrl-Z and more after the last row", inserted(nullptr, "\x1A:あき;/秋/\r\n"), "あ", false},
        {"delete at a row's start", replaced(":かい;/会/\r\n", ""), "か", true},
        {"delete inside a row", replaced(":かお;/顔/\r\n", ""), "か", true},
        {"delete at a row's end", replaced(":かきもち;/餅/\r\n", ""), "か", true},
        {"delete the last row's last line", replaced(":あおい;/葵/\r\n", ""), "あ", true},
        {"delete the line before a row", replaced(":わ;/輪/\r\n", ""), "か", true},
        {"replace the line end before a row, joining its lines", replaced("/輪/\r\n", "/輪/xx"), "か", true},
        {"replace at a row's start, as long as its last line", replaced(":かい;/会/", ":かいこ;/蚕/"), "か", true},
        {"replace at a row's start, as long as the line", replaced(":かい;/会/", ":かに;/蟹/"), "か", false},
        {"replace inside a row, with a line of the row before", replaced(":かお;/顔/", ":わに;/鰐/"), "か", true},
        {"replace inside a row, as long as the line", replaced(":かお;/顔/", ":かめ;/亀/"), "か", false},
        {"replace at a row's end, as long as its neighbour", replaced(":かきもち;/餅/", ":かた;/肩/"), "か", true},
        {"replace at a row's end, as long as the line", replaced(":かきもち;/餅/", ":かまくら;/鎌/"), "か", false},
        {"replace the last row's end, as long as its neighbour", replaced(":あおい;/葵/", ":あお;/青/"), "あ", true},
    };
    for (const auto& c : cases) {
        // Opened anew for each case, from files that match, since the edit before it has left the
        // dictionary changed.
        open(source);
        std::ofstream(DICTIONARY_PATH, std::ios::binary | std::ios::trunc) << c.dictionary;
        // The row's head as a prefix, and every header of the row before
        // and after the edit: refused, or what a plain scan of the changed
        // bytes finds. (A lookup reads its own row alone: a line moved into
        // another row is seen there.)
        std::vector<std::pair<std::string, zelko_match>> readings = {{sjis(c.head), ZELKO_PREFIX}};
        // Headers are taken from the bytes before and after the edit: the first to see that a line
        // that was removed is not still found, the second that a new one is.
        for (const std::string& bytes : {source.bytes, c.dictionary})
            for (const std::string& entry : scanned(bytes, sjis(c.head), ZELKO_PREFIX))
                readings.push_back({sjis(entry.substr(0, entry.find('='))), ZELKO_EXACT});
        for (const auto& [reading, match] : readings) {
            Found found = look_up_sjis(lookup, reading, match);
            std::string shown = std::string(c.why) + ": " + utf8_of(reading.data(), reading.size());
            if (found.status == ZELKO_STALE_INDEX)
                EXPECT_EQ(found.entries, std::vector<std::string>{}) << shown;
            else
                EXPECT_EQ(found.entries, scanned(c.dictionary, reading, match)) << shown;
            // An edit may end in no other failure, such as a read error.
            EXPECT_TRUE(found.status == ZELKO_OK || found.status == ZELKO_STALE_INDEX) << shown;
        }
        // The loop above accepts a refusal for any edit, so on its own it would pass a library
        // that refused them all. This pins down which edits are refused.
        Found row = look_up(c.head, ZELKO_PREFIX);
        EXPECT_EQ(row.status, c.refused ? ZELKO_STALE_INDEX : ZELKO_OK) << c.why << ": " << row.error;
    }
}

TEST(Interface, KeymapsThatCannotBeRead)
{
    std::string path = scratch() + "/zelko.kmp";
    // One byte that announces a key record, with no record after it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string("\x01", 1);
    zelko_keymap* keymap = nullptr;
    zelko_error error{};
    EXPECT_EQ(zelko_keymap_open(path.c_str(), &keymap, &error), ZELKO_DAMAGED_KEYMAP);
    EXPECT_EQ(error.message, path + ": the count byte announces 1 key record, but the file ends after 0, at offset 1");
    EXPECT_EQ(keymap, nullptr);
    EXPECT_EQ(zelko_keymap_open(scratch().c_str(), &keymap, &error), ZELKO_NOT_REGULAR_FILE);
    EXPECT_EQ(zelko_keymap_open((scratch() + "/none").c_str(), &keymap, &error), ZELKO_CANNOT_OPEN);
    // The byte 0x80 sets the G flag and announces no records, so a single byte is a whole keymap.
    EXPECT_EQ(zelko_keymap_read_buffer("\x80", 1, "buffer", &keymap, &error), ZELKO_OK);
    EXPECT_TRUE(zelko_keymap_g_flag(keymap));
    EXPECT_EQ(zelko_keymap_record_count(keymap), 0);
    EXPECT_EQ(zelko_keymap_word(keymap, 0, 0, nullptr), nullptr);  // no key defined
    zelko_keymap_close(keymap);
}

// Many threads look readings up in one dictionary at once, each with its
// own lookup, and all find what one thread finds.
TEST_F(LookupTest, LookupsInOneDictionaryFromManyThreads)
{
    open(small_source());
    std::vector<std::thread> threads;
    // One counter for each thread, so they need no lock: different elements of a vector of int may
    // be written at the same time, which would not hold for a vector of bool.
    std::vector<int> right(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            zelko_lookup* own = nullptr;
            // A thread that gets no lookup leaves its counter at 0, and the check at the end
            // reports it.
            if (zelko_lookup_create(dictionary, &own, nullptr) != ZELKO_OK)
                return;
            for (int i = 0; i < 200; ++i) {
                Found found = look_up_sjis(own, sjis("かい"), ZELKO_PREFIX);
                // Counts the rounds that went right: かい twice and かいしゃ once, without an error.
                right[t] += found.entries.size() == 3 && found.error.empty();
            }
            zelko_lookup_free(own);
        });
    // The counters may be read, and the dictionary closed by TearDown, only after all threads have
    // ended.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(right[t], 200) << t;
}

#if !defined(__SANITIZE_ADDRESS__)  // its shadow memory needs more address space than the limit leaves
TEST_F(LookupTest, NoMemoryForALookupIsAStatus)
{
    open(small_source());
    // The limit and the memory used up stay in the child, which ends by _exit so that none of the
    // test program's own clean-up runs twice.
    pid_t child = fork();
    if (child == 0) {
        // An address space limit just above what the process holds: the
        // lookup's buffer cannot be had.
        rlimit limit{};
        std::ifstream statm("/proc/self/statm");
        long pages = 0;
        statm >> pages;
        // The first number of statm is the size of the process in pages, taken here as 4096 bytes
        // each. The 64 KiB on top are less than the 128 KiB block a lookup reads into, so no new
        // one can be mapped.
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * 4096 + 64 * 1024;
        setrlimit(RLIMIT_AS, &limit);
        // Freed memory of earlier tests may still serve a few lookups: the
        // last of them must fail so.
        zelko_error error{};
        // The lookups are not freed, so each takes a share of what memory is left until one fails.
        for (int i = 0; i < 1000; ++i) {
            zelko_lookup* more = nullptr;
            zelko_status status = zelko_lookup_create(dictionary, &more, &error);
            // The exit code tells the parent what happened: 0 for the right status with no lookup
            // given out, 10 or more for another status, and 1 below when no lookup failed.
            if (status != ZELKO_OK)
                _exit(status == ZELKO_OUT_OF_MEMORY && error.status == status && more == nullptr ? 0 : 10 + status);
        }
        _exit(1);
    }
    // Not a value that counts as a normal exit, so a fork that failed, and left no child to wait
    // for, fails the test too.
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
#endif

TEST(Interface, VersionAndStatusNames)
{
    EXPECT_STREQ(zelko_version(), ZELKO_VERSION_STRING);
    EXPECT_EQ(ZELKO_VERSION_NUMBER, 20000);
    EXPECT_STREQ(zelko_status_name(ZELKO_STALE_INDEX), "stale index");
    EXPECT_STREQ(zelko_status_name(ZELKO_OK), "ok");
    // The rows are 0 to 69, so 70 is the first number without a head.
    EXPECT_EQ(zelko_row_head(70), nullptr);
    // The head is one kana of two bytes; the size is given, so the comparison does not rely on a
    // NUL after it.
    EXPECT_EQ(std::string(zelko_row_head(64), 2), sjis("か"));
    EXPECT_EQ(zelko_index_field(nullptr, 0, ZELKO_SS), 0u);
}

TEST(Interface, Conversions)
{
    char out[8];
    // Neither a right result nor the 0 of a failure, so a call that left it alone would be
    // noticed.
    std::size_t written = 99;
    zelko_error error{};
    // か is 3 bytes in UTF-8 and 2 in Shift-JIS.
    EXPECT_EQ(zelko_utf8_to_sjis("か", 3, out, sizeof out, &written, &error), ZELKO_OK);
    EXPECT_EQ(std::string(out, written), sjis("か"));
    EXPECT_EQ(zelko_utf8_to_sjis("\xFF", 1, out, sizeof out, &written, &error), ZELKO_BAD_TEXT);
    // A failed conversion sets the count to 0 rather than leaving the 2 of the call before.
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(error.status, ZELKO_BAD_TEXT);
    // Two かs need 6 bytes in UTF-8, and the call is told of 4, though the buffer holds 8.
    EXPECT_EQ(zelko_sjis_to_utf8("\x82\xA9\x82\xA9", 4, out, 4, &written, &error), ZELKO_NO_ROOM);
    // A lead byte with nothing after it is bad text, not a character to be passed on.
    EXPECT_EQ(zelko_sjis_to_utf8("\x82", 1, out, sizeof out, &written, &error), ZELKO_BAD_TEXT);
    EXPECT_EQ(zelko_utf8_to_sjis(nullptr, 1, out, sizeof out, &written, &error), ZELKO_BAD_ARGUMENT);
}

}  // namespace
