// The shape every entry line must have:
//   ":" header-text ";" "/" word "/" ... word "/" CR LF
#pragma once

#include <cstddef>

struct SyntaxRules {
    bool forbid_empty_word;  // "//" is an error
    int required_words;      // exact number of words, or 0 for any number
};

// The rules in the order they are tried; the first that fails decides.
enum class SyntaxRule {
    None,               // the line passes
    Tab,                // a TAB anywhere
    NoLeadingColon,     // the first byte is not ':'
    InnerColon,         // a ':' after the first byte
    NoHeaderSemicolon,  // the byte before the first '/' is not ';'
    TwoSemicolons,      // a second ';'
    EmptyWord,          // "//", where the rules forbid it
    NoFinalSlash,       // the byte before the CR LF is not '/'
    WrongWordCount,     // not the required number of words
};

// The first rule the line breaks, or None. The line is length bytes, its
// CR LF included; a NUL byte inside it hides the rest of the line from
// every rule but the one for the final slash. A line with no '/' before
// such a NUL has no words at all, so it breaks NoFinalSlash.
SyntaxRule check_header_syntax(const char* line, std::size_t length, const SyntaxRules& rules);

