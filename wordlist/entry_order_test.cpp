#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "entry_store.h"

namespace {

// The readings of the entries of store, in the order dictionary_order gives.
std::vector<std::string> readings_in_order(const EntryStore& store)
{
    std::vector<std::string> readings;
    for (std::uint32_t i : dictionary_order(store))
        readings.emplace_back(reading_of(store, store.entries[i]));
    return readings;
}

// Readings of random bytes (no NUL) built from a few stems, so that many
// share long beginnings, start one another, or differ in a byte of either
// half of a Shift-JIS code.
std::vector<std::string> random_readings(std::mt19937& random, std::size_t count)
{
    const std::string stems[] = {"", "\x82\xa0", "\x82\xa0\x82\xa2\x82\xa4\x82\xa6", std::string(17, '\x82'),
                                 "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad", "a"};
    std::vector<std::string> readings;
    for (std::size_t i = 0; i < count; ++i) {
        std::string r = stems[random() % std::size(stems)];
        std::size_t tail = random() % 6;
        for (std::size_t k = 0; k < tail; ++k)
            r += static_cast<char>(random() % 2 ? 0x80 + random() % 0x7F : 1 + random() % 0x7F);
        if (random() % 50 == 0)
            r.append(random() % 300, static_cast<char>(0x82 + random() % 2));  // long, on past many keys
        if (r.empty())
            r = "\x82";  // one byte alone, shorter than a code
        readings.push_back(r);
    }
    return readings;
}

}  // namespace

TEST(DictionaryOrder, DescendingByteOrderOfTheReadingsForStoresSmallAndLarge)
{
    // Counts below and above the point where the entries are first put in
    // groups by their first two bytes; the readings in no order, sorted
    // either way, and in sorted runs of both ways, as sources come.
    std::mt19937 random(16);
    enum class Given { Shuffled, Ascending, Descending, Runs };
    for (std::size_t count : {0, 1, 2, 7, 60, 4095, 4096, 30000}) {
        for (Given given : {Given::Shuffled, Given::Ascending, Given::Descending, Given::Runs}) {
            std::vector<std::string> readings = random_readings(random, count);
            if (given == Given::Ascending)
                std::sort(readings.begin(), readings.end());
            if (given == Given::Descending)
                std::sort(readings.begin(), readings.end(), std::greater<>());
            for (std::size_t first = 0; given == Given::Runs && first < readings.size(); first += 997) {
                auto end = readings.begin() + static_cast<long>(std::min(readings.size(), first + 997));
                if (first % 2 == 0)
                    std::sort(readings.begin() + static_cast<long>(first), end);
                else
                    std::sort(readings.begin() + static_cast<long>(first), end, std::greater<>());
            }
            EntryStore store;
            for (const std::string& r : readings) {
                bool created = false;
                entry_of(store, r, 0, &created);
            }
            std::vector<std::string> expected;
            for (std::size_t i = 0; i < store.entries.count; ++i)
                expected.emplace_back(reading_of(store, store.entries[i]));
            // std::string compares as unsigned bytes, a prefix before what it starts.
            std::sort(expected.begin(), expected.end(), std::greater<>());
            EXPECT_EQ(readings_in_order(store), expected) << count << " readings, given " << static_cast<int>(given);
            free_entry_store(store);
        }
    }
}
