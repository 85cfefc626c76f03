#include "rule_spot.h"

#include <cassert>
#include <cstring>

#include "text.h"

// The 1-based column of the first c in the count bytes from from, which
// the caller knows to be there.
static long column_of(const char* line, std::size_t from, std::size_t count, char c)
{
    const void* found = std::memchr(line + from, c, count - from);
    assert(found);
    return static_cast<const char*>(found) - line + 1;
}

// The column just after the n-th slash (n from 1) of the count bytes.
static long after_slash(const char* line, std::size_t count, int n)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (line[i] == '/' && --n == 0)
            return static_cast<long>(i) + 2;
    }
    assert(false && "fewer slashes than counted");
    return 1;
}

// The index of the first byte of the last character of the count bytes
// (count > 0): an editor's column is that of a character's first byte.
static long last_character(const char* line, std::size_t count)
{
    std::size_t at = 0, last = 0;
    while (at < count) {
        last = at;
        at += decode_sjis(reinterpret_cast<const unsigned char*>(line) + at, count - at).length;
    }
    return static_cast<long>(last);
}

RuleSpot rule_spot(const char* line, std::size_t length, SyntaxRule rule, const SyntaxRules& rules)
{
    assert(rule != SyntaxRule::None && length >= 2);
    std::size_t seen = strnlen(line, length);
    RuleSpot spot;
    switch (rule) {
    case SyntaxRule::Tab:
        spot.column = column_of(line, 0, seen, '\t');
        break;
    case SyntaxRule::NoLeadingColon:
        break;
    case SyntaxRule::InnerColon:
        spot.column = column_of(line, 1, seen, ':');
        break;
    case SyntaxRule::NoHeaderSemicolon:
        spot.column = column_of(line, 0, seen, '/');  // the ';' belongs just before it
        break;
    case SyntaxRule::TwoSemicolons: {
        long first = column_of(line, 0, seen, ';');
        spot.column = column_of(line, static_cast<std::size_t>(first), seen, ';');
        break;
    }
    case SyntaxRule::EmptyWord:
        for (std::size_t i = 1; i < seen; ++i) {
            if (line[i] == '/' && line[i - 1] == '/') {
                spot.column = static_cast<long>(i) + 1;
                break;
            }
        }
        break;
    case SyntaxRule::NoFinalSlash:
        // No '/' at all: where one is missing, at the end or at the NUL that
        // hides the rest; else the last byte before the CR LF.
        spot.no_slash = std::memchr(line, '/', seen) == nullptr;
        if (spot.no_slash)
            spot.column = static_cast<long>(seen < length - 2 ? seen : length - 2) + 1;
        else
            spot.column = last_character(line, length - 2) + 1;
        break;
    case SyntaxRule::WrongWordCount: {
        int slashes = 0;
        for (std::size_t i = 0; i < seen; ++i)
            slashes += line[i] == '/';
        spot.words = slashes - 1;
        // Too many words: where the first extra one begins; too few: the last slash.
        int required = rules.required_words;
        spot.column = spot.words > required ? after_slash(line, seen, required + 1) : after_slash(line, seen, slashes) - 1;
        break;
    }
    case SyntaxRule::None:
        break;
    }
    return spot;
}
