// The keymap "zelko.kmp", with no magic, version or checksum:
//
//   offset  size  content
//   0       1     count byte: bits 0-6 the number of key records (0-30),
//                 bit 7 the G flag
//   1       ...   the key records, in the order of their definition lines
//
// and each key record, 7 to 27 bytes:
//
//   offset  size         content
//   0       1            key class (0 kana, 1 alphanumeric)
//   1       1            slot (0-14)
//   2       5 * (1 + n)  five words, each a length byte n (0-4) and n bytes
#pragma once

#include <cstddef>

#include "key_table.h"

inline constexpr char KEYMAP_FILE_NAME[] = "zelko.kmp";

inline constexpr unsigned char G_FLAG = 0x80;
inline constexpr unsigned char KEY_COUNT_MASK = 0x7F;

inline constexpr int WORDS_PER_KEY = 5;
inline constexpr std::size_t WORD_MAX_BYTES = 4;

inline constexpr std::size_t KEY_CLASS_AT = 0;
inline constexpr std::size_t KEY_SLOT_AT = 1;
inline constexpr std::size_t KEY_WORDS_AT = 2;
inline constexpr std::size_t KEY_RECORD_MIN = KEY_WORDS_AT + WORDS_PER_KEY;
inline constexpr std::size_t KEY_RECORD_MAX = KEY_WORDS_AT + WORDS_PER_KEY * (1 + WORD_MAX_BYTES);
inline constexpr std::size_t KEYMAP_MAX = 1 + KEY_COUNT * KEY_RECORD_MAX;  // every key once

static_assert(KEY_RECORD_MIN == 7 && KEY_RECORD_MAX == 27 && KEYMAP_MAX == 811);
static_assert(KEY_COUNT <= KEY_COUNT_MASK);
