// The 30 keys of a keymap and the characters their words may hold.
#pragma once

#include <cstddef>

struct KeyDef {
    char name[4];             // "K00".."K14", "A00".."A14"
    unsigned char key_class;  // KANA_KEY or ALPHANUMERIC_KEY
    unsigned char slot;       // 0..14, the number in the name
};

inline constexpr unsigned char KANA_KEY = 0;
inline constexpr unsigned char ALPHANUMERIC_KEY = 1;

inline constexpr int KEY_COUNT = 30;
// In this order: a keymap definition names keys by these rows.
inline constexpr KeyDef KEY_TABLE[KEY_COUNT] = {
    {"K00", KANA_KEY, 0},          {"K01", KANA_KEY, 1},          {"K02", KANA_KEY, 2},
    {"K03", KANA_KEY, 3},          {"K04", KANA_KEY, 4},          {"K05", KANA_KEY, 5},
    {"K06", KANA_KEY, 6},          {"K07", KANA_KEY, 7},          {"K08", KANA_KEY, 8},
    {"K09", KANA_KEY, 9},          {"K10", KANA_KEY, 10},         {"K11", KANA_KEY, 11},
    {"K12", KANA_KEY, 12},         {"K13", KANA_KEY, 13},         {"K14", KANA_KEY, 14},
    {"A00", ALPHANUMERIC_KEY, 0},  {"A01", ALPHANUMERIC_KEY, 1},  {"A02", ALPHANUMERIC_KEY, 2},
    {"A03", ALPHANUMERIC_KEY, 3},  {"A04", ALPHANUMERIC_KEY, 4},  {"A05", ALPHANUMERIC_KEY, 5},
    {"A06", ALPHANUMERIC_KEY, 6},  {"A07", ALPHANUMERIC_KEY, 7},  {"A08", ALPHANUMERIC_KEY, 8},
    {"A09", ALPHANUMERIC_KEY, 9},  {"A10", ALPHANUMERIC_KEY, 10}, {"A11", ALPHANUMERIC_KEY, 11},
    {"A12", ALPHANUMERIC_KEY, 12}, {"A13", ALPHANUMERIC_KEY, 13}, {"A14", ALPHANUMERIC_KEY, 14},
};

// The row of KEY_TABLE whose name equals the three bytes at name, or -1.
int find_key(const char* name);

// A Shift-JIS character code: lead byte * 256 + trail byte.
struct CharRange {
    unsigned short first;
    unsigned short last;  // included
};

// Allowed in the words of both key classes. 817C is listed twice.
inline constexpr int PUNCTUATION_COUNT = 39;
extern const unsigned short PUNCTUATION_SET[PUNCTUATION_COUNT];

// Allowed beside the punctuation set, by key class.
inline constexpr int KANA_RANGE_COUNT = 6;
extern const CharRange KANA_KEY_CHARS[KANA_RANGE_COUNT];
inline constexpr int ALPHANUMERIC_RANGE_COUNT = 3;
extern const CharRange ALPHANUMERIC_KEY_CHARS[ALPHANUMERIC_RANGE_COUNT];

// Single-byte words that every key may have, matched whole and case-sensitively.
inline constexpr int SPECIAL_TOKEN_COUNT = 7;
extern const char* const SPECIAL_TOKENS[SPECIAL_TOKEN_COUNT];
