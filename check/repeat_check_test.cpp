#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "proven_lines.h"
#include "repeat_check.h"

namespace {

// The rules of repeat_check.h said plainly, over the lines' texts: windows
// that start where a row starts after REPEAT_WINDOW_ENTRIES entries; in
// one, the last line of each line and of each reading of a row.
struct PlainRepeats {
    std::map<std::pair<int, std::string>, long> lines, readings;
    std::uint32_t taken = 0;
    int row = -1;
    long last_line = 0, run_start = 0;

    Repeat take(int entry_row, long line, const std::string& text)
    {
        if (entry_row != row && taken >= REPEAT_WINDOW_ENTRIES) {
            lines.clear();
            readings.clear();
            taken = 0;
        }
        bool follows = entry_row == row;
        long before = last_line;
        if (!follows)
            run_start = line;
        taken += 1;
        row = entry_row;
        last_line = line;
        std::string reading = text.substr(1, text.find(';') - 1);
        Repeat repeat;
        auto same = lines.find({entry_row, text});
        if (same != lines.end())
            repeat.same_line = same->second;
        auto earlier = readings.find({entry_row, reading});
        if (earlier != readings.end() && repeat.same_line == 0 && earlier->second >= run_start &&
            !(follows && earlier->second == before))
            repeat.split_reading = earlier->second;
        lines[{entry_row, text}] = line;
        readings[{entry_row, reading}] = line;
        return repeat;
    }
};

// Random entry lines: readings and words of few bytes, so that many come
// back; the tables grow far past their first size.
std::string random_line(std::mt19937& random, int readings, int words)
{
    std::string text = ":r" + std::to_string(random() % static_cast<unsigned>(readings)) + ";/";
    for (unsigned w = 0, count = 1 + random() % 3; w < count; ++w)
        text += "w" + std::to_string(random() % static_cast<unsigned>(words)) + "/";
    return text;
}

TEST(RepeatCheck, FindsWhatThePlainRulesFindInEveryEntry)
{
    std::mt19937 random(17);
    static RepeatTable table;
    start_repeats(table);
    PlainRepeats plain;
    int row = 69;
    long line = 1;
    long same = 0, split = 0, passed = 0;
    // Long runs of one row (many windows' worth, and past the entries of a
    // row compared, after which its entries are not taken), short ones of
    // others, and rows that come back.
    for (int entry = 0; entry < 300000; ++entry, ++line) {
        if (random() % 20000 == 0)
            row = static_cast<int>(random() % 70);
        else if (row != 69 && random() % 50 == 0)
            row = 69;
        std::string text = random_line(random, row == 69 ? 60000 : 40, 4);
        if (!repeats_wanted(table, row)) {
            passed += 1;
            continue;
        }
        Repeat want = plain.take(row, line, text);
        Repeat got = take_entry_keys(table, row, line, entry_keys(text.data(), text.size()));
        ASSERT_EQ(got.same_line, want.same_line) << "line " << line << " " << text;
        ASSERT_EQ(got.split_reading, want.split_reading) << "line " << line << " " << text;
        same += got.same_line > 0;
        split += got.split_reading > 0;
    }
    EXPECT_GT(same, 1000);
    EXPECT_GT(split, 1000);
    EXPECT_EQ(table.row_entries[69], REPEAT_ROW_ENTRIES);
    EXPECT_GT(passed, 100000);
    EXPECT_GT(table.readings.bits, 15);
    EXPECT_GT(table.lines.bits, 12);
    free_repeats(table);
}

TEST(RepeatCheck, ProvenLinesReadAsEachLineAlone)
{
    std::mt19937 random(5);
    std::string bytes;
    std::vector<std::string> texts;
    for (int n = 0; n < 2000; ++n) {
        // Up to 70 words, so that lines of more words than are kept come too.
        std::string text = random_line(random, 100, 30);
        for (unsigned more = random() % 4 == 0 ? random() % 70 : 0; more > 0; --more)
            text += "w" + std::to_string(random() % 40) + "/";
        texts.push_back(text);
        bytes += text + "\r\n";
    }
    ProvenLine batch[PROVEN_BATCH];
    std::size_t n = 0;
    const char* end = bytes.data() + bytes.size();
    for (const char* at = bytes.data(); at < end;) {
        std::size_t count = read_proven_lines(at, end, batch, PROVEN_BATCH, &at);
        ASSERT_GT(count, 0u);
        for (std::size_t i = 0; i < count; ++i, ++n) {
            const std::string& text = texts[n];
            EntryKeys keys = entry_keys(text.data(), text.size());
            ASSERT_EQ(std::string(batch[i].text, batch[i].length), text);
            EXPECT_EQ(batch[i].keys.line, keys.line) << text;
            EXPECT_EQ(batch[i].keys.reading, keys.reading) << text;
            EXPECT_EQ(batch[i].keys.reading_length, keys.reading_length) << text;
            // Asked whenever a word is repeated.
            if (repeated_word(text.data(), text.size()).column > 0) {
                EXPECT_TRUE(batch[i].may_repeat_word) << text;
            }
        }
    }
    EXPECT_EQ(n, texts.size());
}

}  // namespace
