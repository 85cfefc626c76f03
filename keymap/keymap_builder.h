// Compiles the lines of a definition file into the keymap image, laid out
// as keymap_format.h says.
#pragma once

#include <cstddef>
#include <string_view>

#include "definition_line.h"
#include "key_table.h"
#include "keymap_format.h"

struct KeymapBuilder {
    unsigned char image[KEYMAP_MAX] = {};
    std::size_t position = 1;   // byte 0 is the count byte
    long key_lines = 0;         // accepted key lines; the line number of every report
    bool g_flag = false;
    bool defined[KEY_COUNT] = {};
};

// Why a definition line is refused. The builder is unchanged by such a line.
struct DefinitionProblem {
    enum class Kind {
        None,
        InvalidOption,  // an option word other than -G, -g or empty
        BadHeader,      // the header names no key
        DuplicateKey,   // the key was defined by an earlier line
        InvalidChar,    // a word holds a character its key may not have
        WordTooLong,    // a word of more than WORD_MAX_BYTES bytes
    };
    Kind kind = Kind::None;
    int key = -1;             // the key's row of KEY_TABLE, for a key line
    int word = -1;            // the word (0-4), for InvalidOption, InvalidChar, WordTooLong
    std::string_view quoted;  // the bytes the message shows in brackets, within the line
};

// Takes one judged line that passed the syntax rules: an option line, or
// a key line whose record is appended.
DefinitionProblem add_definition_line(KeymapBuilder& builder, const DefinitionLine& judged);

// Writes the count byte; returns the number of bytes of the keymap.
std::size_t finish_keymap(KeymapBuilder& builder);
