// Compiles the lines of a definition file into the keymap image:
//
//   byte 0     count byte: bits 0-6 the number of key records, bit 7 the G flag
//   byte 1...  the key records, in the order of their lines
//
// and each key record:
//
//   key class (1 byte), slot (1 byte), then five times: length n (1 byte, 0-4), n bytes
#pragma once

#include <cstddef>

#include "key_table.h"
#include "word_check.h"

inline constexpr int WORDS_PER_KEY = 5;
inline constexpr std::size_t KEY_RECORD_MAX = 2 + WORDS_PER_KEY * (1 + WORD_MAX_BYTES);
inline constexpr std::size_t KEYMAP_MAX = 1 + KEY_COUNT * KEY_RECORD_MAX;  // every key once

inline constexpr unsigned char G_FLAG = 0x80;

struct KeymapBuilder {
    unsigned char image[KEYMAP_MAX] = {};
    std::size_t position = 1;   // byte 0 is the count byte
    long key_lines = 0;         // accepted key lines; the line number of every report
    bool g_flag = false;
    bool defined[KEY_COUNT] = {};
};

// Takes one line that passed the syntax checks for five words: an option
// line, or a key line whose record is appended. A bad line ends the run
// with the fatal report.
void add_definition_line(KeymapBuilder& builder, const char* line, std::size_t length);

// Writes the count byte; returns the number of bytes of the keymap.
std::size_t finish_keymap(KeymapBuilder& builder);
