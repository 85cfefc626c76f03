// The judge of one line of a keymap definition: the syntax rules with
// exactly five words, then what the line is (an option line or the line
// of a key) and whether each of its words may stand there.
#pragma once

#include <cstddef>
#include <string_view>

#include "key_table.h"
#include "keymap_format.h"
#include "syntax_check.h"
#include "word_check.h"

inline constexpr SyntaxRules DEFINITION_RULES{false, WORDS_PER_KEY};

struct DefinitionLine {
    enum class Kind {
        Refused,  // rule says which syntax rule it breaks
        Option,   // ":OPT;": each word -G, -g or empty sets the G flag
        Key,      // the line of key
        NoKey,    // the header names no key
    };
    Kind kind = Kind::Refused;
    SyntaxRule rule = SyntaxRule::None;
    int key = -1;                          // Key: the key's row of KEY_TABLE
    std::string_view words[WORDS_PER_KEY];  // Option, Key, NoKey: the five words, within the line
    bool g_flag = false;                   // Option: a -G or -g among the words
    // Option and Key: the first word refused (-1 for none) and why: for an
    // option line a word that is no option, for a key line a word its key
    // may not have.
    int bad_word = -1;
    WordProblem problem;
};

// The verdict on a line of length bytes, its CR LF included.
DefinitionLine judge_definition_line(const char* line, std::size_t length);

// Whether a word of an option line is an option: -G, -g or empty.
bool is_option_word(std::string_view word);

// Splits the five words out of a line that has exactly six slashes before
// its first NUL byte (one that passed DEFINITION_RULES): the bytes between
// them.
void split_words(const char* line, std::size_t length, std::string_view (&words)[WORDS_PER_KEY]);
