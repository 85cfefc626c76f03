#include "key_table.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyTable, FindKeyMatchesThreeBytesExactly)
{
    struct Case {
        const char* name;
        int row;
    } cases[] = {
        {"K00", 0},    // the first kana key
        {"K14", 14},   // the last kana key
        {"A00", 15},   // the alphanumeric keys follow
        {"A14", 29},   // the last key
        {"K15", -1},   // beyond the numbers
        {"k00", -1},   // the caller upper-cases; the table does not
        {"A1;", -1},   // a short header reaches into the ";"
        {"OPT", -1},   // the option line is no key
        {"K01x", 1},   // only three bytes are compared
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_key(c.name), c.row) << c.name;
}

TEST(KeyTable, NameGivesClassAndSlot)
{
    for (const KeyDef& key : KEY_TABLE) {
        EXPECT_EQ(key.key_class, key.name[0] == 'K' ? KANA_KEY : ALPHANUMERIC_KEY) << key.name;
        EXPECT_EQ(key.slot, (key.name[1] - '0') * 10 + (key.name[2] - '0')) << key.name;
    }
}

}  // namespace
