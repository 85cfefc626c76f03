#include "zelko/dictionary.h"
#include "zelko/sjis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "dictionary_read.h"
#include "index_test_support.h"
#include "test_support.h"

namespace {

using zelko::Dictionary;
using zelko::Entry;
using zelko::Error;
using zelko::Lookup;
using zelko::Match;
using zelko::Step;

// A dictionary spelled line by line, with the index of its rows beside it.
struct Source {
    std::string bytes;
    std::vector<std::pair<int, std::int64_t>> ends;  // row, end offset

    // Adds an entry line (UTF-8, without its CR LF) of row.
    Source& add(int row, const std::string& line)
    {
        bytes += sjis(line) + "\r\n";
        if (!ends.empty() && ends.back().first == row)
            ends.back().second = static_cast<std::int64_t>(bytes.size());
        else
            ends.push_back({row, static_cast<std::int64_t>(bytes.size())});
        return *this;
    }
    std::string index() const { return index_bytes(rows_ending_at(ends)); }
};

// Row 1 (わ), row 5 (り) and row 64 (か), with a header that is the prefix
// of others and a header twice.
Source small_source()
{
    Source source;
    source.add(1, ":わたし;/私/").add(1, ":わ;/輪/和/");
    source.add(5, ":りんご;/林檎/");
    source.add(64, ":かい;/会/回/貝/").add(64, ":かいしゃ;/会社/").add(64, ":かお;/顔/").add(64, ":かい;/甲斐/");
    return source;
}

const std::string INDEX_PATH = scratch() + "/zelko.idx";
const std::string DICTIONARY_PATH = scratch() + "/zelko.dic";

void write_files(const std::string& index, const std::string& dictionary)
{
    std::ofstream(INDEX_PATH, std::ios::binary) << index;
    std::ofstream(DICTIONARY_PATH, std::ios::binary) << dictionary;
}

// The error of opening the two files, or "" when they open.
std::string open_problem(const std::string& index, const std::string& dictionary)
{
    write_files(index, dictionary);
    static Dictionary opened;
    Error error;
    if (!zelko::open_dictionary(INDEX_PATH.c_str(), DICTIONARY_PATH.c_str(), opened, error))
        return error.text;
    zelko::close_dictionary(opened);
    return "";
}

// What a lookup found: each entry as "header=word,word,...", and the error
// that ended it, if one did.
struct Found {
    std::vector<std::string> entries;
    std::string error;
};

std::string utf8_of(const zelko::Text& text)
{
    std::string utf8(zelko::utf8_room(text.size), '\0');
    std::size_t written = 0;
    Error error;
    EXPECT_TRUE(zelko::sjis_to_utf8(text.bytes, text.size, utf8.data(), utf8.size(), written, error)) << error.text;
    utf8.resize(written);
    return utf8;
}

Found look_up(const Dictionary& dictionary, const std::string& reading, Match match = Match::Exact)
{
    static Lookup lookup;
    static Entry entry;
    Found found;
    Error error;
    std::string bytes = sjis(reading);
    if (!zelko::start_lookup(dictionary, bytes.data(), bytes.size(), match, lookup, error)) {
        found.error = error.text;
        return found;
    }
    Step step;
    while ((step = zelko::next_entry(lookup, entry, error)) == Step::Entry) {
        std::string shown = utf8_of(entry.header) + "=";
        for (int w = 0; w < entry.word_count; ++w)
            shown += (w ? "," : "") + utf8_of(entry.words[w]);
        found.entries.push_back(shown);
    }
    if (step == Step::Failed)
        found.error = error.text;
    return found;
}

// The dictionary of source, opened through its index.
class LookupTest : public testing::Test {
protected:
    Dictionary dictionary;
    void open(const Source& source) { open(source.index(), source.bytes); }
    void open(const std::string& index, const std::string& bytes)
    {
        write_files(index, bytes);
        Error error;
        ASSERT_TRUE(zelko::open_dictionary(INDEX_PATH.c_str(), DICTIONARY_PATH.c_str(), dictionary, error))
            << error.text;
    }
    void TearDown() override { zelko::close_dictionary(dictionary); }
};

TEST_F(LookupTest, FindsTheEntriesOfAReading)
{
    open(small_source());
    using Entries = std::vector<std::string>;
    struct Case {
        const char* reading;
        Match match;
        Entries entries;
    } cases[] = {
        {"わ", Match::Exact, {"わ=輪,和"}},  // the second line of its row
        {"わたし", Match::Exact, {"わたし=私"}},
        {"りんご", Match::Exact, {"りんご=林檎"}},
        {"かい", Match::Exact, {"かい=会,回,貝", "かい=甲斐"}},  // both lines, in file order
        {"かい", Match::Prefix, {"かい=会,回,貝", "かいしゃ=会社", "かい=甲斐"}},
        {"か", Match::Prefix, {"かい=会,回,貝", "かいしゃ=会社", "かお=顔", "かい=甲斐"}},
        {"か", Match::Exact, {}},        // a row head alone is no header here
        {"かいしゃいん", Match::Prefix, {}},  // longer than every header
        {"ん", Match::Prefix, {}},       // row 0 has no entries
        {"あい", Match::Exact, {}},      // nor has row 69, after the last row with entries
        {"ろ", Match::Exact, {}},        // row 2 lies between rows with entries
        {"アイ", Match::Exact, {}},      // katakana heads no row
        {"ぁ", Match::Prefix, {}},       // nor does a small kana
        {"abc", Match::Prefix, {}},
    };
    for (const auto& c : cases) {
        Found found = look_up(dictionary, c.reading, c.match);
        EXPECT_EQ(found.error, "") << c.reading;
        EXPECT_EQ(found.entries, c.entries) << c.reading << (c.match == Match::Prefix ? " (prefix)" : "");
    }
}

TEST_F(LookupTest, ReadingsThatCannotBeLookedUp)
{
    open(small_source());
    EXPECT_EQ(look_up(dictionary, "").error, "the reading is empty");
    Lookup lookup;
    Error error;
    EXPECT_FALSE(zelko::start_lookup(dictionary, "\x82\xA9\x82", 3, Match::Prefix, lookup, error));
    EXPECT_STREQ(error.text, "the reading ends inside a double-byte character");
}

// Counts the reads of the dictionary and checks each lies inside a range.
struct ReadLog {
    static inline std::vector<std::pair<std::int64_t, std::size_t>> reads;
    static void note(std::int64_t offset, std::size_t count) { reads.push_back({offset, count}); }
};

TEST_F(LookupTest, ALargeLastRowIsReadAChunkAtATime)
{
    // Row 64 (か) ends inside block 1; the last row, あ, spans more than three
    // chunks, with lines of every length up to the longest across their ends.
    Source source;
    for (int i = 0; source.bytes.size() < 6000; ++i)
        source.add(64, ":かき;/" + std::to_string(i) + "/");
    int lines = 0;
    for (int i = 0; source.bytes.size() < 6000 + 3 * zelko::LOOKUP_CHUNK + 100; ++i, ++lines)
        source.add(69, ":あ" + std::string(i % 2 ? "い" : "う") + ";/" + std::string(1 + i * 37 % 1010, 'x') + "/");
    source.add(69, ":あお;/" + std::string(1013, 'y') + "/");  // 1023 bytes, the longest line
    open(source);

    ReadLog::reads.clear();
    zelko::dictionary_read_hook = ReadLog::note;
    Found found = look_up(dictionary, "あ", Match::Prefix);
    zelko::dictionary_read_hook = nullptr;
    EXPECT_EQ(found.error, "");
    EXPECT_EQ(found.entries.size(), static_cast<std::size_t>(lines + 1));
    EXPECT_EQ(found.entries.back(), "あお=" + std::string(1013, 'y'));

    // Block 1 onwards, where row 69 starts, to its end, in chunks.
    std::int64_t at = 4096;
    for (const auto& [offset, count] : ReadLog::reads) {
        EXPECT_EQ(offset, at);
        EXPECT_LE(count, zelko::LOOKUP_CHUNK);
        at += static_cast<std::int64_t>(count);
    }
    EXPECT_EQ(at, static_cast<std::int64_t>(source.bytes.size()));
    EXPECT_EQ(ReadLog::reads.size(), 4u);
}

TEST_F(LookupTest, ALineThatIsNoEntryOfItsRowIsRefused)
{
    Source source = small_source();
    std::string index = source.index();
    // Row 5 (り) holds offsets 27 to 43, row 64 (か) 43 to 105, in lines
    // starting at 43, 61, 79 and 91.
    auto replaced = [&](std::size_t at, const std::string& bytes) {
        std::string changed = source.bytes;
        changed.replace(at, bytes.size(), bytes);
        return changed;
    };
    const std::string tail = ", but " + INDEX_PATH + " puts it in row 64 (か); run dicrows again";
    struct Case {
        const char* why;
        std::string dictionary;
        const char* reading;
        std::string error;
    } cases[] = {
        {"an entry of another row", replaced(43, sjis(":り")), "かお",
         "the line at offset 43 is an entry of row 5 (り)" + tail},
        {"a line that breaks the syntax", replaced(45, "\t"), "かお", "the line at offset 43 is no entry line" + tail},
        {"no row head at all", replaced(44, "xy"), "かお", "the line at offset 43 is no entry of any row" + tail},
        {"a Ctrl-Z inside the row", replaced(62, "\x1A"), "かお", "the line at offset 61 holds a Ctrl-Z" + tail},
        {"the row ends inside a line", replaced(103, "x"), "かお",
         "the line at offset 91 goes on after the row's end" + tail},
    };
    for (const auto& c : cases) {
        open(index, c.dictionary);
        Found found = look_up(dictionary, c.reading);
        EXPECT_EQ(found.error, DICTIONARY_PATH + ": " + c.error) << c.why;
        zelko::close_dictionary(dictionary);
    }

    // A Ctrl-Z in an earlier row of the same block is that row's problem alone.
    open(index, replaced(5, "\x1A"));
    EXPECT_EQ(look_up(dictionary, "かお").entries, std::vector<std::string>{"かお=顔"});
    EXPECT_EQ(look_up(dictionary, "わ").error, DICTIONARY_PATH + ": the line at offset 0 holds a Ctrl-Z, but " +
                                                   INDEX_PATH + " puts it in row 1 (わ); run dicrows again");
    zelko::close_dictionary(dictionary);

    // A line longer than an entry line can be, in the last row.
    Source overlong;
    overlong.add(69, ":あ;/" + std::string(2000, 'x') + "/");
    open(overlong);
    EXPECT_EQ(look_up(dictionary, "あ").error,
              DICTIONARY_PATH + ": the line at offset 0 is longer than an entry line may be, but " + INDEX_PATH +
                  " puts it in row 69 (あ); run dicrows again");
}

TEST_F(LookupTest, ADictionaryCutShortAfterOpeningIsRefused)
{
    Source source = small_source();
    open(source);
    ASSERT_EQ(truncate(DICTIONARY_PATH.c_str(), 50), 0);
    EXPECT_EQ(look_up(dictionary, "かい").error,
              DICTIONARY_PATH + ": the file ends at offset 50, before the end of its rows at offset 105; run dicrows "
                                "again");
    EXPECT_EQ(look_up(dictionary, "わ").entries, std::vector<std::string>{"わ=輪,和"});  // its row is still there
}

TEST(DictionaryOpen, AStaleIndexIsRefused)
{
    Source source = small_source();
    const std::string index = source.index();
    const std::string stale = INDEX_PATH + " does not describe " + DICTIONARY_PATH + ": its rows end at offset 105, but ";
    std::string wrong_sn = index;
    wrong_sn[5 * 8 + 4] = 1;  // row 5 (り): SN 1, though EB - SS is 0
    struct Case {
        const char* why;
        std::string index, dictionary;
        std::string error;
    } cases[] = {
        {"made from it", index, source.bytes, ""},
        {"a Ctrl-Z after the last line", index, source.bytes + "\x1A" "anything\r\n", ""},
        {"a partial line before a Ctrl-Z", index, source.bytes + sjis(":あ;/") + "\x1A", ""},
        {"no entries, and none in the index", index_bytes(rows_ending_at({})), "", ""},
        {"a line added", index, source.bytes + sjis(":あい;/愛/\r\n"),
         stale + "the dictionary's lines go on after it; run dicrows again"},
        {"a line added before a Ctrl-Z", index, source.bytes + sjis(":あい;/愛/\r\n") + "\x1A",
         stale + "the dictionary's lines go on after it; run dicrows again"},
        {"a partial line at the end", index, source.bytes + sjis(":あ;/"),
         stale + "the dictionary's lines go on after it; run dicrows again"},
        {"a line taken away", index, source.bytes.substr(0, 91), stale + "the dictionary is 91 bytes long; run dicrows again"},
        {"an index of no entries", index_bytes(rows_ending_at({})), source.bytes,
         INDEX_PATH + " does not describe " + DICTIONARY_PATH +
             ": its rows end at offset 0, but the dictionary's lines go on after it; run dicrows again"},
        {"an index whose rows do not fit together", wrong_sn, source.bytes,
         INDEX_PATH + ": row 5 (り) has SN 1, but EB - SS is 0"},
        {"a file too short for an index", index.substr(0, 100), source.bytes,
         INDEX_PATH + ": is 100 bytes long; an index is 560 bytes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(open_problem(c.index, c.dictionary), c.error) << c.why;
}

TEST(DictionaryOpen, FilesThatCannotBeRead)
{
    Dictionary dictionary;
    Error error;
    std::string missing = scratch() + "/missing";
    write_files(small_source().index(), small_source().bytes);
    EXPECT_FALSE(zelko::open_dictionary(missing.c_str(), DICTIONARY_PATH.c_str(), dictionary, error));
    EXPECT_EQ(error.text, missing + ": cannot open: No such file or directory");
    EXPECT_FALSE(zelko::open_dictionary(INDEX_PATH.c_str(), missing.c_str(), dictionary, error));
    EXPECT_EQ(error.text, missing + ": cannot open: No such file or directory");
    EXPECT_FALSE(zelko::open_dictionary(INDEX_PATH.c_str(), scratch().c_str(), dictionary, error));
    EXPECT_EQ(error.text, scratch() + ": is a directory");
    EXPECT_FALSE(zelko::open_dictionary(INDEX_PATH.c_str(), "/dev/null", dictionary, error));
    EXPECT_STREQ(error.text, "/dev/null: is no regular file");
    EXPECT_EQ(dictionary.fd, -1);  // nothing left open

    // A message longer than its room is cut, and still ends.
    std::string long_path = scratch() + "/" + std::string(200, 'd') + "/" + std::string(200, 'd') + "/" +
                            std::string(200, 'd');
    EXPECT_FALSE(zelko::open_dictionary(long_path.c_str(), DICTIONARY_PATH.c_str(), dictionary, error));
    EXPECT_EQ(std::string(error.text), long_path.substr(0, zelko::ERROR_SIZE - 1));
}

}  // namespace
