// Decodes the bytes of a keymap file (laid out as keymap_format.h says),
// trusting none of them.
#pragma once

#include <cstddef>

#include "key_table.h"
#include "keymap_format.h"

struct KeyWord {
    unsigned char length = 0;
    unsigned char bytes[WORD_MAX_BYTES] = {};
};

struct KeyRecord {
    int key = -1;            // its row of KEY_TABLE
    std::size_t offset = 0;  // where the record starts in the file
    KeyWord words[WORDS_PER_KEY];
};

struct Keymap {
    bool g_flag = false;
    int count = 0;  // key records, at most KEY_COUNT
    KeyRecord records[KEY_COUNT];
};

// Fills keymap from the size bytes at bytes and returns true, or returns
// false with one line in error (no newline) saying what is wrong and where.
// Every record must lie wholly inside the bytes, name a key of KEY_TABLE
// that no earlier record names, and hold words of at most WORD_MAX_BYTES;
// no byte may follow the last record the count byte announces.
bool decode_keymap(const unsigned char* bytes, std::size_t size, Keymap& keymap, char* error,
                   std::size_t error_size);
