/*
 * Checks the keymap decoder on byte strings built in memory, without touching a file. Records are
 * put together with key_record_bytes, a count byte is set in front, and decode runs the result
 * through decode_keymap. The tests then look straight into the zelko_keymap that was filled, or
 * compare the error message word for word. They cover the order of records, the smallest and
 * largest keymaps, damage with its offset, and the way from a key's name to its record.
 */
#include "keymap_read.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

using Keymap = zelko_keymap;

const char* name_of(const KeyRecord& record)
{
    return zelko_key_name(record.key);
}

// A record with these words is the shortest there is: class, slot and five length bytes of 0, 7
// bytes in all.
const std::vector<std::string> FIVE_EMPTY = {"", "", "", "", ""};

struct Decoded {
    bool ok;
    std::string error;
};

// Decodes the bytes as the file "keymap"; the message without that name.
Decoded decode(const std::string& bytes, Keymap& keymap)
{
    // Each failure must carry the damaged-keymap status and a message that starts with the file's
    // name. Checking it here spares the tests from repeating it.
    zelko_error error{};
    bool ok = zelko::decode_keymap(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "keymap", keymap,
                                   &error) == ZELKO_OK;
    std::string message = error.message;
    EXPECT_TRUE(ok || (error.status == ZELKO_DAMAGED_KEYMAP && message.rfind("keymap: ", 0) == 0)) << message;
    // 8 is the length of "keymap: ", the prefix checked above.
    return {ok, ok ? "" : message.substr(8)};
}

std::string word_of(const KeyRecord& record, int w)
{
    // Built from the length, as the stored bytes need not end in a NUL.
    return std::string(reinterpret_cast<const char*>(record.words[w].bytes), record.words[w].length);
}

TEST(KeymapImage, DecodesRecordsInFileOrder)
{
    std::string k00 = key_record_bytes(0, 0, {"", "", sjis("ー"), sjis("、"), "CR"});
    std::string a05 = key_record_bytes(1, 5, {sjis("Ａｂ"), sjis("１"), "", "SP", "YMD"});
    Keymap keymap;
    // 0x82 is the G flag and a count of 2. A05 stands before K00 in the bytes, the reverse of
    // their order by key number, so a decoder that sorted by key would fail here.
    Decoded got = decode("\x82" + a05 + k00, keymap);
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_TRUE(keymap.g_flag);
    ASSERT_EQ(keymap.count, 2);
    EXPECT_STREQ(name_of(keymap.records[0]), "A05");
    EXPECT_EQ(keymap.records[0].offset, 1u);
    EXPECT_STREQ(name_of(keymap.records[1]), "K00");
    // The count byte comes first, then A05 with 2 + 5 length bytes + 11 bytes of words = 18, so
    // K00 starts at offset 19.
    EXPECT_EQ(keymap.records[1].offset, 1 + a05.size());
    EXPECT_EQ(word_of(keymap.records[0], 0), sjis("Ａｂ"));
    EXPECT_EQ(word_of(keymap.records[0], 2), "");
    EXPECT_EQ(word_of(keymap.records[0], 4), "YMD");
    EXPECT_EQ(word_of(keymap.records[1], 2), sjis("ー"));
}

TEST(KeymapImage, EmptyAndLargestKeymaps)
{
    Keymap keymap;
    // A literal "\0" would turn into an empty string; the NUL has to be given by count.
    ASSERT_TRUE(decode(std::string(1, '\0'), keymap).ok);
    EXPECT_FALSE(keymap.g_flag);
    EXPECT_EQ(keymap.count, 0);
    // Decodes into the keymap used above, so the flag has to change from false to true.
    ASSERT_TRUE(decode("\x80", keymap).ok);
    EXPECT_TRUE(keymap.g_flag);
    EXPECT_EQ(keymap.count, 0);

    // Every key once, every word four bytes: 1 + 30 * 27 = 811 bytes.
    std::string largest = "\x9E";
    // 0x9E is the G flag and 30 records. Each takes class, slot and five words of a length byte
    // and 4 bytes: 2 + 5 * 5 = 27.
    for (int key_class = 0; key_class < 2; ++key_class)
        for (int slot = 0; slot < 15; ++slot)
            largest += key_record_bytes(key_class, slot, std::vector<std::string>(5, sjis("あい")));
    // Checks the test's own bytes first, so that a wrong helper is not taken for a decoder fault.
    ASSERT_EQ(largest.size(), 811u);
    Decoded got = decode(largest, keymap);
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(keymap.count, 30);
    EXPECT_STREQ(name_of(keymap.records[29]), "A14");
    EXPECT_EQ(word_of(keymap.records[29], 4), sjis("あい"));
}

TEST(KeymapImage, DamageIsReportedWithItsPlace)
{
    std::string k01 = key_record_bytes(0, 1, FIVE_EMPTY);  // 7 bytes
    // Bytes with a NUL in them are given with their length, as a literal alone would end at the
    // NUL. "\x03" and "ab" are separate literals because a and b are hex digits and would be taken
    // into the escape.
    struct Case {
        std::string bytes;
        const char* error;
    } cases[] = {
        {"", "the file is empty: it has no count byte"},
        {"\x1F", "the count byte 0x1F announces 31 key records, more than the 30 keys"},
        {"\xFF", "the count byte 0xFF announces 127 key records, more than the 30 keys"},  // G flag and 127
        // the count promises more records than the file holds
        {"\x01", "the count byte announces 1 key record, but the file ends after 0, at offset 1"},
        {std::string("\x01\x00", 2), "the file ends at offset 2, inside key record 1 (the count byte announces 1)"},
        {"\x01" + k01.substr(0, 2), "the file ends at offset 3, inside key record 1 (the count byte announces 1)"},
        {"\x01" + k01.substr(0, 6), "the file ends at offset 7, inside key record 1 (the count byte announces 1)"},
        {"\x02" + k01, "the count byte announces 2 key records, but the file ends after 1, at offset 8"},
        // a word's length byte promises more bytes than follow
        {"\x01" + key_record_bytes(0, 1, {"", "", "", "", ""}).substr(0, 6) + "\x03" "ab",
         "the file ends at offset 10, inside key record 1 (the count byte announces 1)"},
        // the count announces fewer records than the file holds
        {"\x01" + k01 + std::string(1, '\0'), "1 byte at offset 8 follows the key records (the count byte announces 1)"},
        {std::string("\x80\x00\x01\x00", 4), "3 bytes at offset 1 follow the key records (the count byte announces 0)"},
        // fields out of range
        {"\x01" + key_record_bytes(2, 1, FIVE_EMPTY), "key record 1 has key class 2 at offset 1; it must be 0 or 1"},
        {"\x02" + k01 + key_record_bytes(1, 15, FIVE_EMPTY), "key record 2 has slot 15 at offset 9; it must be 0 to 14"},
        {"\x01" + key_record_bytes(0, 1, {"", "", "abcde", "", ""}),
         "word 3 of key K01 has length 5 at offset 5; a word has at most 4 bytes"},
        {"\x01" + key_record_bytes(0, 1, {"", "", "", "", std::string(255, 'x')}),
         "word 5 of key K01 has length 255 at offset 7; a word has at most 4 bytes"},
        {"\x03" + key_record_bytes(0, 3, FIVE_EMPTY) + k01 + key_record_bytes(0, 3, FIVE_EMPTY),
         "key record 3 at offset 15 is a second record of key K03"},
    };
    for (const auto& c : cases) {
        // A fresh keymap for each case, so that nothing left by one failure reaches the next.
        Keymap keymap;
        Decoded got = decode(c.bytes, keymap);
        EXPECT_FALSE(got.ok) << escaped(c.bytes);
        // The whole text is compared, so a change of wording in decode_keymap has to be made in
        // the table above as well.
        EXPECT_EQ(got.error, c.error) << escaped(c.bytes);
    }
}

TEST(KeymapImage, KeysAreFoundByName)
{
    std::string k03 = key_record_bytes(0, 3, {sjis("か"), "", "", "", "CR"});
    std::string a14 = key_record_bytes(1, 14, FIVE_EMPTY);
    Keymap keymap;
    // The file holds A14 first and K03 second, while their key numbers are 29 and 3: a mix-up of
    // record and key numbers shows.
    ASSERT_TRUE(decode("\x02" + a14 + k03, keymap).ok);
    struct Case {
        const char* name;
        int key;        // -1: no such key
        bool defined;
    } cases[] = {
        {"K00", 0, false},  // a key the keymap does not define
        {"K03", 3, true},
        {"K14", 14, false},
        {"A00", 15, false},
        {"A14", 29, true},  // the last key, first in the file
        {"k03", -1, false}, // names are upper case
        {"K3", -1, false},  // and three characters long
        {"K031", -1, false},
        {"B00", -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zelko_key_named(c.name), c.key) << c.name;
        // Names that are no key stop here, as -1 must not be used as an index into record_of
        // below.
        if (c.key < 0)
            continue;
        EXPECT_STREQ(zelko_key_name(c.key), c.name);
        // Goes from key to record by record_of, where -1 stands for a key without a record.
        const KeyRecord* found = keymap.record_of[c.key] >= 0 ? &keymap.records[keymap.record_of[c.key]] : nullptr;
        EXPECT_EQ(found != nullptr, c.defined) << c.name;
        if (found) {
            EXPECT_EQ(found->key, c.key);
        }
    }
    // Key 3 leads to record 1, the second in the file; its first and last words show that the
    // right record was reached.
    EXPECT_EQ(word_of(keymap.records[keymap.record_of[3]], 0), sjis("か"));
    EXPECT_EQ(word_of(keymap.records[keymap.record_of[3]], 4), "CR");
}

}  // namespace
