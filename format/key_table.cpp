#include "key_table.h"

// Each name spells its key's class and slot, as the keymap file stores them.
static constexpr bool names_match_their_keys()
{
    for (int row = 0; row < KEY_COUNT; ++row) {
        const KeyDef& key = KEY_TABLE[row];
        char letter = key.key_class == KANA_KEY ? 'K' : 'A';
        if (key.name[0] != letter || key.name[1] != '0' + key.slot / 10 || key.name[2] != '0' + key.slot % 10 ||
            key.name[3] != '\0' || key.slot > 14)
            return false;
    }
    return true;
}
static_assert(names_match_their_keys());

#include <cstring>

int find_key(const char* name)
{
    for (int row = 0; row < KEY_COUNT; ++row) {
        if (std::memcmp(name, KEY_TABLE[row].name, 3) == 0)
            return row;
    }
    return -1;
}

const unsigned short PUNCTUATION_SET[PUNCTUATION_COUNT] = {
    0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x8146, 0x8147, 0x8148,  // 、 。 ， ． ・ ： ； ？
    0x8149, 0x814D, 0x818B, 0x814F, 0x8151, 0x817C, 0x815E, 0x8160,  // ！ ｀ ° ＾ ＿ － ／ ～
    0x8162, 0x8166, 0x8168, 0x8169, 0x816A, 0x816D, 0x816E, 0x816F,  // ｜ ’ ” （ ） ［ ］ ｛
    0x8170, 0x8175, 0x8176, 0x817B, 0x817C, 0x8181, 0x8183, 0x8184,  // ｝ 「 」 ＋ － ＝ ＜ ＞
    0x818F, 0x8190, 0x8193, 0x8194, 0x8195, 0x8196, 0x8197,          // ￥ ＄ ％ ＃ ＆ ＊ ＠
};

const CharRange KANA_KEY_CHARS[KANA_RANGE_COUNT] = {
    {0x829F, 0x82F1},  // hiragana ぁ to ん
    {0x824F, 0x8258},  // full-width digits ０ to ９
    {0x815B, 0x815B},  // ー
    {0x8394, 0x8394},  // ヴ
    {0x8188, 0x8188},  // ∴
    {0x8163, 0x8163},  // …
};

const CharRange ALPHANUMERIC_KEY_CHARS[ALPHANUMERIC_RANGE_COUNT] = {
    {0x824F, 0x8258},  // full-width digits ０ to ９
    {0x8260, 0x829A},  // full-width Ａ to ｚ, with the codes between the two cases
    {0x8140, 0x8140},  // full-width space
};

const char* const SPECIAL_TOKENS[SPECIAL_TOKEN_COUNT] = {
    "CR", "TAB", "SP", "UP", "YMD", "MDH", "HMS",
};
