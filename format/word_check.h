// The check of one word of a key line against the characters of its key.
#pragma once

#include <string_view>

#include "key_table.h"
#include "keymap_format.h"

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

// Why a word is refused, with the bytes its message shows in brackets.
struct WordProblem {
    enum class Kind {
        None,         // the word is allowed
        InvalidChar,  // quoted: the whole word, or the offending character alone
        TooLong,      // quoted: the whole word
    };
    Kind kind = Kind::None;
    std::string_view quoted;  // a part of the word
};

// Whether the word is allowed for the key, a special token included.
WordProblem validate_word(std::string_view word, const KeyDef& key);
