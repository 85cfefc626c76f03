// An open document: its lines as the programs read them (Shift-JIS, CR
// LF), kept in step under the editor's changes, with their diagnosis. The
// text is held once: a line's UTF-8, as the editor has it, is made again
// from its Shift-JIS when asked for, and kept beside it only where that
// would not give it back (a character code page 932 lacks, bytes that are
// no UTF-8, a character it maps one way).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnosis.h"
#include "document_lines.h"
#include "line_text.h"

// A character that code page 932 does not hold, first of its line.
struct Unmapped {
    long offset = -1;  // UTF-8 offset in the line, -1 for none
    char32_t point = 0;
};

// A line whose UTF-8 its Shift-JIS does not give back.
struct KeptLine {
    std::uint32_t line = 0;
    Unmapped unmapped;
    std::string utf8;
};

// A count of the document's lines, and a place in the text sent whole.
struct LinePlace {
    std::size_t lines = 0;
    std::size_t offset = 0;
};

struct OpenDocument {
    DocumentKind kind = DocumentKind::Dictionary;
    long version = 0;
    DocumentLines sjis;             // the lines of the file
    std::vector<KeptLine> kept;     // by line
    std::size_t unmapped_lines = 0; // lines of kept with a character
    // The editor's lines are those of the file and, when its text ends in
    // a line end (or is empty), one more, empty, which is no line of the file.
    bool ends_in_line_end = true;
    Diagnosis diagnosis;
    // Where a quarter of the lines from the front, and from the end (then
    // counted from the text's end), started in the text last sent whole:
    // a text sent again is compared from there too. None after a change
    // of a range.
    LinePlace marks[2];
};

// A position as the client gives it: a line and a character in its units.
struct TextPosition {
    long line = 0;
    long character = 0;
};

// Opens a document of kind with the UTF-8 text and diagnoses it.
OpenDocument open_document(DocumentKind kind, std::string_view text, long version);

// Replaces the text from start to end (in units) with replacement and
// brings the diagnosis up to date. Positions past a line or past the last
// line are taken as its end.
void change_document(OpenDocument& document, TextPosition start, TextPosition end, std::string_view replacement,
                     PositionUnits units);

// Replaces the whole text.
void replace_document(OpenDocument& document, std::string_view text);

// The editor's lines: those of the file, and the empty one after a last line end.
std::size_t editor_lines(const OpenDocument& document);

// The UTF-8 of the editor's line (empty past the file's lines).
std::string line_text(const OpenDocument& document, std::size_t line);

// The first character of the file's line that code page 932 lacks.
Unmapped unmapped_at(const OpenDocument& document, std::size_t line);

// The whole text, lines joined with LF.
std::string document_text(const OpenDocument& document);
