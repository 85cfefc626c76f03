// What a word list is: its format and its encoding, recognised from its
// bytes, or given on the command line. A source that could be read more
// than one way is never guessed: the caller is told why, and asks.
#pragma once

#include <cstddef>

#include "source_text.h"

enum class SourceFormat {
    Zelko,  // this project's entry lines, ":reading;/word/.../"
    Skk,    // "reading /word/word;annotation/", ";;" comments
    Tab,    // "reading<TAB>word[<TAB>part of speech...]"
};

inline constexpr std::size_t KIND_REASON_ROOM = 256;

struct SourceKind {
    bool known = false;  // both recognised (or given); else reason says why not
    SourceFormat format = SourceFormat::Zelko;
    SourceEncoding encoding = SourceEncoding::Utf8;
    char reason[KIND_REASON_ROOM] = {};
};

// What the caller already knows: a format or an encoding given by the user.
struct GivenKind {
    bool format_given = false;
    SourceFormat format = SourceFormat::Zelko;
    bool encoding_given = false;
    SourceEncoding encoding = SourceEncoding::Utf8;
};

// Recognises the size bytes of a source, looking at no more than their
// first 64 KiB: the encoding from a byte order mark, an Emacs coding
// cookie in the first two lines, or the one encoding that reads the bytes
// far better than any other; the format from the shape of its lines, or
// in a source of no entry line from its comments (";;" SKK, "#" tab).
SourceKind recognise_source(const char* bytes, std::size_t size, const GivenKind& given);

// The names of the formats and encodings, on the command line and in messages.
const char* format_name(SourceFormat format);
const char* encoding_name(SourceEncoding encoding);

// The format or encoding a command-line name stands for; false for none.
bool format_of_name(const char* name, SourceFormat* format);
bool encoding_of_name(const char* name, SourceEncoding* encoding);
