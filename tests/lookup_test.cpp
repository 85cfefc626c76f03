// The whole chain: dicrows indexes a dictionary, and every entry of it is
// found again through that index by libzelko, reading only its row's blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "lookup.h"
#include "test_support.h"
#include "zelko/zelko.h"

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

// Looks every header-text of the dictionary up through the index dicrows
// made, and checks the words found and the bytes read for each.
void every_entry_is_found(const std::string& dictionary)
{
    std::string dir = make_scratch_directory();
    std::ofstream(dir + "/zelko.dic", std::ios::binary) << dictionary;
    std::ofstream(dir + "/zelko.idx", std::ios::binary) << index_made_by_dicrows(dictionary);
    zelko_dictionary* opened = nullptr;
    zelko_lookup* lookup = nullptr;
    zelko_error error{};
    ASSERT_EQ(zelko_dictionary_open_in(dir.c_str(), &opened, &error), ZELKO_OK) << error.message;
    ASSERT_EQ(zelko_lookup_create(opened, &lookup, &error), ZELKO_OK) << error.message;
    const zelko_index* index = zelko_dictionary_index(opened);

    const auto entries = entries_of(dictionary);
    for (const auto& [header, expected] : entries) {
        ASSERT_EQ(zelko_lookup_start(lookup, header.data(), header.size(), ZELKO_EXACT, &error), ZELKO_OK);
        std::vector<Words> found;
        int step;
        while ((step = zelko_lookup_next(lookup, &error)) == 1) {
            std::size_t size = 0;
            const char* bytes = zelko_entry_header(lookup, &size);
            EXPECT_EQ(std::string(bytes, size), header);
            Words words;
            while (zelko_entry_next_word(lookup, &bytes, &size))
                words.emplace_back(bytes, size);
            found.push_back(words);
        }
        EXPECT_EQ(step, 0) << error.message;
        EXPECT_EQ(found, expected) << escaped(header);

        // The reads cover the row's blocks from its start block to its end,
        // and nothing else.
        int row = zelko_row_of_reading(header.data(), header.size());
        EXPECT_EQ(lookup->read_from, zelko_index_field(index, row, ZELKO_SS) * std::int64_t{ZELKO_BLOCK_SIZE});
        EXPECT_EQ(lookup->read_at, zelko_index_row_end(index, row)) << escaped(header);
    }

    // A row head as a prefix finds every line of its row; a row without
    // entries is found empty, without a read.
    for (int r = 0; r < ZELKO_ROW_COUNT; ++r) {
        const char* head = zelko_row_head(r);
        std::size_t lines = 0;
        for (const auto& [header, words] : entries)
            lines += header.compare(0, 2, head, 2) == 0 ? words.size() : 0;
        ASSERT_EQ(zelko_lookup_start(lookup, head, 2, ZELKO_PREFIX, &error), ZELKO_OK);
        std::size_t found = 0;
        int step;
        while ((step = zelko_lookup_next(lookup, &error)) == 1)
            ++found;
        EXPECT_EQ(step, 0) << error.message;
        EXPECT_EQ(found, lines) << "row " << r;
        EXPECT_EQ(lookup->reads == 0, !zelko_index_row_has_entries(index, r)) << "row " << r;
    }
    zelko_lookup_free(lookup);
    zelko_dictionary_close(opened);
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
    for (int r = 0; r < ZELKO_ROW_COUNT; ++r) {
        const char* head = zelko_row_head(r);
        std::size_t row_end = dictionary.size() + (r == ZELKO_ROW_COUNT - 1 ? 50000 : 150 + next(8850));
        while (dictionary.size() < row_end) {
            std::string line = ":" + std::string(head, 2);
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

// What opening the dictionary with the index dicrows made of it gives.
zelko_status opened_with(const std::string& dir, const std::string& index, const std::string& dictionary)
{
    std::ofstream(dir + "/zelko.idx", std::ios::binary | std::ios::trunc) << index;
    std::ofstream(dir + "/zelko.dic", std::ios::binary | std::ios::trunc) << dictionary;
    zelko_dictionary* opened = nullptr;
    zelko_status status = zelko_dictionary_open_in(dir.c_str(), &opened, nullptr);
    zelko_dictionary_close(opened);
    return status;
}

// Same-size edits of the example, each a kana of a header-text replaced by
// another: opening the dictionary with the old index succeeds exactly when
// dicrows makes the same index of the edited file; where it makes another
// or refuses the order, the index is stale.
TEST(Lookup, AnEditIsRefusedExactlyWhenDicrowsWouldMakeAnotherIndex)
{
    const std::string dictionary = read_file(EXAMPLES_DIR "/zelko.dic");
    const std::string index = index_made_by_dicrows(dictionary);
    std::string dir = make_scratch_directory();
    std::vector<std::size_t> line_starts;
    for (std::size_t at = 0; at < dictionary.size(); at = dictionary.find("\r\n", at) + 2)
        line_starts.push_back(at);
    const std::string kana[] = {sjis("あ"), sjis("か"), sjis("わ"), sjis("ん"), sjis("そ"), sjis("き")};
    int stale = 0, same = 0;
    std::uint32_t state = 7;
    for (int edit = 0; edit < 60; ++edit) {
        state = state * 1103515245 + 12345;
        std::size_t line = line_starts[(state >> 8) % line_starts.size()];
        std::size_t at = line + 1 + 2 * ((state >> 4) % 2);  // the first kana, or the second
        std::string edited = dictionary;
        if (static_cast<unsigned char>(edited[at]) < 0x81 || edited[at + 2] == ';' || edited[at] == ';')
            at = line + 1;
        edited.replace(at, 2, kana[(state >> 20) % 6]);
        RunSetup setup;
        setup.files = {{"zelko.dic", edited}};
        RunResult made = run_program(DICROWS_PATH, setup);
        bool same_index = made.status == 0 && made.files["zelko.idx"].content == index;
        zelko_status status = opened_with(dir, index, edited);
        EXPECT_EQ(status, same_index ? ZELKO_OK : ZELKO_STALE_INDEX) << escaped(edited.substr(line, 16));
        (same_index ? same : stale) += 1;
    }
    EXPECT_GT(stale, 10);  // the edits reach both outcomes
    EXPECT_GT(same, 10);
    std::filesystem::remove_all(dir);
}

}  // namespace
