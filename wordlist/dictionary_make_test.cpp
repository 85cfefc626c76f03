#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary_make.h"
#include "index_format.h"
#include "kana_rows.h"

namespace {

// Shift-JIS kana of row か, and あ for the last row.
#define KA "\x82\xa9"
#define KI "\x82\xab"
#define KU "\x82\xad"
#define KE "\x82\xaf"
#define KO "\x82\xb1"
#define GO "\x82\xb2"
#define SA "\x82\xb3"
#define A "\x82\xa0"

// An entry given to the store: from which source, under which reading,
// with how many words of how many bytes.
struct Given {
    int source;
    const char* reading;
    int words;
    int word_bytes;
};

// The store of the entries given, each source marked in turn, and after
// them one entry in row あ, the last row, which has no limit.
EntryStore store_of(const std::vector<Given>& entries)
{
    EntryStore store;
    int sources = 0;
    for (const Given& given : entries)
        sources = std::max(sources, given.source + 1);
    for (int source = 0; source < sources; ++source) {
        for (std::size_t e = 0; e < entries.size(); ++e) {
            const Given& given = entries[e];
            if (given.source != source)
                continue;
            std::string reading = given.reading;
            bool created = false;
            std::size_t index = entry_of(store, reading, row_of(reading.substr(0, 2).c_str()), &created);
            for (int w = 0; w < given.words; ++w) {
                std::string word = "W" + std::to_string(e) + "-" + std::to_string(w);
                word.resize(static_cast<std::size_t>(given.word_bytes), 'x');
                add_word(store, index, word);
            }
        }
        end_source(store);
    }
    bool created = false;
    add_word(store, entry_of(store, A, row_of(A), &created), "LAST");
    end_source(store);
    return store;
}

// Whether the dictionary bytes hold an entry of reading.
bool holds(const std::string& bytes, const char* reading)
{
    return bytes.find(std::string(":") + reading + ";/") != std::string::npos;
}

TEST(DictionaryFit, KeepsTheEntryOfTheHigherRank)
{
    // Each case: two entries of row か that do not fit it together (about
    // 9 KB each, the limit 16 KB, or the room an earlier entry leaves),
    // the first given first; which is kept.
    struct Case {
        const char* why;
        Given first, second;
        bool first_kept;
        Given earlier = {0, KA KE, 0, 0};  // kept before both, if it has words
    };
    const Case cases[] = {
        {"an earlier source first, though its entry is okuri-ari, longer and sparser",
         {0, KA KU KE KO "k", 90, 99}, {1, KA, 180, 49}, true},
        {"okuri-nasi before okuri-ari of the same length, though it came later and is sparser",
         {0, KA KU "k", 180, 49}, {0, KA KU GO, 90, 99}, false},
        {"okuri-nasi before an affix, though it came later and is sparser",
         {0, KA ">", 180, 49}, {0, KA KI KU KE, 90, 99}, false},
        {"a shorter reading before a longer one, though it came later and is sparser",
         {0, KA KI KU KE, 180, 49}, {0, KA KI, 90, 99}, false},
        {"alike past four characters: the one with more words for its bytes",
         {0, KA KI KU KE KO, 90, 99}, {0, KA KI KU KE KO SA, 180, 49}, false},
        {"the same length: more words for their bytes, though it came later",
         {0, KA KI, 90, 99}, {0, KA KU, 180, 49}, false},
        {"as dense (4 and 8 lines alike): more words, though the fewer would fit the 8 KB left after an earlier source",
         {1, KA KI, 40, 99}, {1, KA KU, 80, 99}, false, {0, KA KE, 80, 99}},
        {"alike in all: the order in which they came",
         {0, KA KU, 90, 99}, {0, KA KI, 90, 99}, true},
    };
    for (const Case& c : cases) {
        std::vector<Given> given = {c.first, c.second};
        if (c.earlier.words > 0)
            given.push_back(c.earlier);
        EntryStore store = store_of(given);
        MadeDictionary made = make_dictionary(store, true);
        EXPECT_EQ(holds(made.bytes, c.first.reading), c.first_kept) << c.why;
        EXPECT_EQ(holds(made.bytes, c.second.reading), !c.first_kept) << c.why;
        EXPECT_EQ(holds(made.dropped, c.first.reading), !c.first_kept) << c.why;
        EXPECT_EQ(made.rows[row_of(KA)].dropped_entries, 1) << c.why;
        EXPECT_TRUE(passes_the_judge(made.bytes, true)) << c.why;
        free_entry_store(store);
    }
}

TEST(DictionaryFit, PassesOverWhatDoesNotFitAndKeepsSmallerEntriesAfterIt)
{
    // Ranked by length: か kept (9 KB), かき too large for what is left,
    // かきく (5 KB) still fits; the dictionary stays in the order of its
    // readings, not of the rank.
    EntryStore store = store_of({{0, KA KI KU, 50, 99}, {0, KA KI, 90, 99}, {0, KA, 90, 99}});
    MadeDictionary made = make_dictionary(store, true);
    EXPECT_TRUE(holds(made.bytes, KA));
    EXPECT_TRUE(holds(made.dropped, KA KI));
    EXPECT_TRUE(holds(made.bytes, KA KI KU));
    EXPECT_TRUE(passes_the_judge(made.bytes, true));
    const RowFill& fill = made.rows[row_of(KA)];
    EXPECT_EQ(fill.entries, 2);
    EXPECT_EQ(fill.dropped_entries, 1);
    EXPECT_EQ(fill.dropped_words, 90);
    EXPECT_LE(fill.bytes, ROW_SIZE_LIMIT);
    EXPECT_LT(made.bytes.find(KA KI KU), made.bytes.find(":" KA ";"));  // descending order of the readings
    free_entry_store(store);
}

TEST(DictionaryFit, ReadingKinds)
{
    struct Case {
        const char* why;
        const char* reading;
        bool okuri_ari, affix;
    };
    const Case cases[] = {
        {"kana alone", KA KU, false, false},
        {"kana and a Latin letter", KA KU "k", true, false},
        {"a Latin letter alone after kana's lead byte is no kana", "\x82k", false, false},
        {"an affix after the stem", KA ">", false, true},
        {"an affix before the stem", ">" KA, false, true},
        {"a number and a Latin letter", "#" KA "k", false, false},
        {"Latin letters alone", "abc", false, false},
        {"kana and two Latin letters", KA "ab", false, false},
        {"a letter that is the second byte of a code", KA "\x82k", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(okuri_ari_reading(c.reading), c.okuri_ari) << c.why;
        EXPECT_EQ(affix_reading(c.reading), c.affix) << c.why;
        EXPECT_EQ(okuri_nasi_reading(c.reading), !c.okuri_ari && !c.affix) << c.why;
    }
}

}  // namespace
