// The whole chain: dicrows indexes a dictionary, and every entry of it is
// found again through that index by libzelko, reading only its row's blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary_read.h"
#include "test_support.h"
#include "zelko/dictionary.h"

namespace {

using Words = std::vector<std::string>;

// The index dicrows makes of the dictionary.
std::string index_made_by_dicrows(const std::string& dictionary)
{
    RunSetup setup;
    setup.files = {{"zelko.dic", dictionary}};
    RunResult made = run_program(DICROWS_PATH, setup);
    EXPECT_EQ(made.status, 0) << escaped(made.out);
    EXPECT_EQ(made.files.count("zelko.idx"), 1u) << escaped(made.out);
    return made.files["zelko.idx"].content;
}

// For each header-text of the dictionary, the words of its lines in file
// order, split here with no help from the library.
std::map<std::string, std::vector<Words>> entries_of(const std::string& dictionary)
{
    std::map<std::string, std::vector<Words>> entries;
    for (std::size_t at = 0; at < dictionary.size();) {
        std::size_t end = dictionary.find("\r\n", at);
        std::string line = dictionary.substr(at, end - at);
        at = end + 2;
        std::size_t first_slash = line.find('/');
        Words words;
        for (std::size_t w = first_slash + 1; w < line.size(); w = line.find('/', w) + 1)
            words.push_back(line.substr(w, line.find('/', w) - w));
        entries[line.substr(1, first_slash - 2)].push_back(words);
    }
    return entries;
}

struct ReadLog {
    static inline std::vector<std::pair<std::int64_t, std::size_t>> reads;
    static void note(std::int64_t offset, std::size_t count) { reads.push_back({offset, count}); }
};

// Looks every header-text of the dictionary up through the index dicrows
// made, and checks the words found and the bytes read for each.
void every_entry_is_found(const std::string& dictionary)
{
    std::string dir = make_scratch_directory();
    std::ofstream(dir + "/zelko.dic", std::ios::binary) << dictionary;
    std::ofstream(dir + "/zelko.idx", std::ios::binary) << index_made_by_dicrows(dictionary);
    static zelko::Dictionary opened;
    zelko::Error error;
    ASSERT_TRUE(zelko::open_dictionary_in(dir.c_str(), opened, error)) << error.text;

    static zelko::Lookup lookup;
    static zelko::Entry entry;
    zelko::dictionary_read_hook = ReadLog::note;
    const auto entries = entries_of(dictionary);
    for (const auto& [header, expected] : entries) {
        ReadLog::reads.clear();
        ASSERT_TRUE(zelko::start_lookup(opened, header.data(), header.size(), zelko::Match::Exact, lookup, error));
        std::vector<Words> found;
        zelko::Step step;
        while ((step = zelko::next_entry(lookup, entry, error)) == zelko::Step::Entry) {
            EXPECT_EQ(std::string(entry.header.bytes, entry.header.size), header);
            Words words;
            for (int w = 0; w < entry.word_count; ++w)
                words.emplace_back(entry.words[w].bytes, entry.words[w].size);
            found.push_back(words);
        }
        EXPECT_EQ(step, zelko::Step::Done) << error.text;
        EXPECT_EQ(found, expected) << escaped(header);

        // The reads cover the row's blocks from its start block to its end,
        // in order, each byte once, and nothing else.
        const zelko::IndexRow& row = opened.index.rows[zelko::row_of_reading(header.data(), header.size())];
        std::int64_t at = row.SS * zelko::BLOCK_SIZE;
        for (const auto& [offset, count] : ReadLog::reads) {
            EXPECT_EQ(offset, at) << escaped(header);
            at += static_cast<std::int64_t>(count);
        }
        EXPECT_EQ(at, row.end) << escaped(header);
    }

    // A row head as a prefix finds every line of its row; a row without
    // entries is found empty, without a read.
    for (int r = 0; r < zelko::ROW_COUNT; ++r) {
        zelko::Text head = zelko::row_head(r);
        std::size_t lines = 0;
        for (const auto& [header, words] : entries)
            lines += header.compare(0, 2, head.bytes, head.size) == 0 ? words.size() : 0;
        ReadLog::reads.clear();
        ASSERT_TRUE(zelko::start_lookup(opened, head.bytes, head.size, zelko::Match::Prefix, lookup, error));
        std::size_t found = 0;
        zelko::Step step;
        while ((step = zelko::next_entry(lookup, entry, error)) == zelko::Step::Entry)
            ++found;
        EXPECT_EQ(step, zelko::Step::Done) << error.text;
        EXPECT_EQ(found, lines) << "row " << r;
        EXPECT_EQ(ReadLog::reads.empty(), !opened.index.rows[r].has_entries) << "row " << r;
    }
    zelko::dictionary_read_hook = nullptr;
    zelko::close_dictionary(opened);
    std::filesystem::remove_all(dir);
}

TEST(Lookup, EveryEntryOfTheExample)
{
    std::string dictionary = read_file(EXAMPLES_DIR "/zelko.dic");
    ASSERT_FALSE(dictionary.empty());
    every_entry_is_found(dictionary);
}

// A dictionary of all 70 rows, the same every run: rows of 150 to 9000
// bytes, so that many cross a block end, and a last row of about 50 KB, more
// than one chunk of a lookup. Headers are drawn from few kana, so that many
// come twice and many are the start of another.
std::string all_rows_dictionary()
{
    const char* kana[] = {"あ", "い", "か", "ん"};
    const char* kanji[] = {"会", "回", "貝", "甲", "斐", "海"};
    std::uint32_t state = 11;
    auto next = [&](std::uint32_t below) {
        state = state * 1103515245 + 12345;
        return (state >> 16) % below;
    };
    std::string dictionary;
    for (int r = 0; r < zelko::ROW_COUNT; ++r) {
        zelko::Text head = zelko::row_head(r);
        std::size_t row_end = dictionary.size() + (r == zelko::ROW_COUNT - 1 ? 50000 : 150 + next(8850));
        while (dictionary.size() < row_end) {
            std::string line = ":" + std::string(head.bytes, head.size);
            for (std::uint32_t k = next(3); k > 0; --k)
                line += sjis(kana[next(4)]);
            line += ";/";
            for (std::uint32_t w = 1 + next(3); w > 0; --w)
                line += sjis(std::string(kanji[next(6)]) + (next(2) ? kanji[next(6)] : "")) + "/";
            dictionary += line + "\r\n";
        }
    }
    return dictionary;
}

TEST(Lookup, EveryEntryOfADictionaryOfAllRows)
{
    every_entry_is_found(all_rows_dictionary());
}

}  // namespace
