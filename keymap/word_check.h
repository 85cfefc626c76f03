// The check of one word of a key line against the characters of its key.
#pragma once

#include <string_view>

#include "key_table.h"

inline constexpr std::size_t WORD_MAX_BYTES = 4;

struct WordCheck {
    enum class Kind {
        Ok,
        SingleByte,  // holds a byte that does not start a double-byte character
        BadChar,     // holds a character its key class does not allow
        TooLong,     // longer than WORD_MAX_BYTES
    };
    Kind kind;
    std::string_view character;  // BadChar: the character, or the lone lead byte that ends the word
};

// Walks the word character by character; the first problem from the left
// decides. Special tokens are not looked at here.
WordCheck check_word(std::string_view word, unsigned char key_class);

// Returns if the word is allowed for the key (a special token included);
// otherwise ends the run with the fatal report for line_number and line.
void validate_word(std::string_view word, const KeyDef& key, long line_number, const char* line);

// The fatal report whose detail is a format with one %s, filled with text.
[[noreturn]] void fail_with_text(const char* detail, std::string_view text, long line_number,
                                 const char* line);
