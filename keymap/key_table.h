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
extern const KeyDef KEY_TABLE[KEY_COUNT];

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
