// The keymap inside the library: a G flag and, for each key defined, five
// words, decoded from bytes that are trusted in nothing.
#pragma once

#include <cstddef>

#include "keymap_format.h"
#include "zelko/zelko.h"

struct KeyWord {
    unsigned char length = 0;
    unsigned char bytes[WORD_MAX_BYTES] = {};  // Shift-JIS characters or a token such as "CR"
};

struct KeyRecord {
    int key = -1;            // 0 to KEY_COUNT - 1, as key_table.h names them
    std::size_t offset = 0;  // where the record starts in the file
    KeyWord words[WORDS_PER_KEY];
};

struct zelko_keymap {
    bool g_flag = false;
    int count = 0;                 // key records, at most KEY_COUNT
    KeyRecord records[KEY_COUNT];  // in the order of the file
    int record_of[KEY_COUNT] = {};  // for each key, its record, or -1 if the key is not defined
};

namespace zelko {

// Fills keymap from the size bytes at bytes, or fails with
// ZELKO_DAMAGED_KEYMAP saying what is wrong and where, after name.
zelko_status decode_keymap(const unsigned char* bytes, std::size_t size, const char* name, zelko_keymap& keymap,
                           zelko_error* error);

}  // namespace zelko
