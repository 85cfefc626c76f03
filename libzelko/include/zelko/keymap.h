// The keymap "zelko.kmp": a G flag and, for each key defined, five words.
#pragma once

#include <cstddef>

#include "zelko/common.h"

namespace zelko {

inline constexpr char KEYMAP_FILE_NAME[] = "zelko.kmp";
inline constexpr int KEY_COUNT = 30;  // K00..K14 (keys 0-14), A00..A14 (keys 15-29)
inline constexpr int WORDS_PER_KEY = 5;
inline constexpr std::size_t KEY_WORD_MAX = 4;     // bytes of one word
inline constexpr std::size_t KEYMAP_SIZE_MAX = 811;  // every key once, every word full

struct KeyWord {
    unsigned char length = 0;
    unsigned char bytes[KEY_WORD_MAX] = {};  // Shift-JIS characters or a token such as "CR"
};

struct KeyRecord {
    int key = -1;            // 0 to KEY_COUNT - 1, as key_name names them
    std::size_t offset = 0;  // where the record starts in the file
    KeyWord words[WORDS_PER_KEY];
};

struct Keymap {
    bool g_flag = false;
    int count = 0;                 // key records, at most KEY_COUNT
    KeyRecord records[KEY_COUNT];  // in the order of the file
    int record_of[KEY_COUNT] = {};  // for each key, its record, or -1 if the key is not defined
};

// Fills keymap from the size bytes at bytes, trusting none of them, or
// fails saying what is wrong and where. Every record must lie wholly
// inside the bytes, name a key that no earlier record names, and hold
// words of at most KEY_WORD_MAX bytes; no byte may follow the last record
// that the count byte announces.
ZELKO_API bool decode_keymap(const unsigned char* bytes, std::size_t size, Keymap& keymap, Error& error);

// Reads a keymap from fd, at most KEYMAP_SIZE_MAX bytes and one more to
// tell a larger file, and decodes it.
ZELKO_API bool read_keymap(int fd, Keymap& keymap, Error& error);

// Opens the file at path and reads it as read_keymap does.
ZELKO_API bool open_keymap(const char* path, Keymap& keymap, Error& error);

// "K00".."K14", "A00".."A14" for key 0 to KEY_COUNT - 1.
ZELKO_API const char* key_name(int key);

// The key of a name such as "K03" (exactly three characters, upper case),
// or -1.
ZELKO_API int key_named(const char* name);

// The record of key (0 to KEY_COUNT - 1) in keymap, or nullptr when the
// keymap does not define it.
ZELKO_API const KeyRecord* key_record(const Keymap& keymap, int key);

}  // namespace zelko
