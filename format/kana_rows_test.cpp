#include "kana_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

// The row heads in row order, spelled as a reader of the dictionary knows them.
const char* const HEADS[ROW_COUNT] = {
    "ん", "わ", "ろ", "れ", "る", "り", "ら", "よ", "ゆ", "や",
    "も", "め", "む", "み", "ま", "ぽ", "ぼ", "ほ", "ぺ", "べ",
    "へ", "ぷ", "ぶ", "ふ", "ぴ", "び", "ひ", "ぱ", "ば", "は",
    "の", "ね", "ぬ", "に", "な", "ど", "と", "で", "て", "づ",
    "つ", "ぢ", "ち", "だ", "た", "ぞ", "そ", "ぜ", "せ", "ず",
    "す", "じ", "し", "ざ", "さ", "ご", "こ", "げ", "け", "ぐ",
    "く", "ぎ", "き", "が", "か", "お", "え", "う", "い", "あ",
};

TEST(KanaRows, EveryHeadFindsItsRow)
{
    for (int row = 0; row < ROW_COUNT; ++row) {
        std::string head = sjis(HEADS[row]);
        EXPECT_EQ(std::string(KANA_ROWS[row]), head) << row;
        EXPECT_EQ(row_of(head.c_str()), row) << HEADS[row];
    }
}

TEST(KanaRows, OtherKeysHaveNoRow)
{
    const std::string keys[] = {
        sjis("ア"),  // katakana
        sjis("亜"),  // kanji
        sjis("ぁ"),  // small kana below あ
        sjis("っ"),  // small kana between the rows
        sjis("ゃ"),
        sjis("ゐ"),  // obsolete kana
        sjis("を"),  // particle, between わ and ん
        "\x82\xF2",  // the unused code just above ん
        ";/",    // the key of an empty header-text
        "ab",    // ASCII
        "\x82",  // a lone lead byte
        sjis("唖"),  // kanji with the second byte of あ
        sjis("ｱｲ"),  // two half-width katakana, the second the second byte of ご
        "",
        sjis("あい"),  // longer than one character
    };
    for (const auto& key : keys)
        EXPECT_EQ(row_of(key.c_str()), -1) << escaped(key);
}

}  // namespace
