// An open document: its lines as the editor has them (UTF-8) and as the
// programs read them (Shift-JIS, CR LF), kept in step under the editor's
// changes, with their diagnosis.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diagnosis.h"
#include "line_text.h"

// A character that code page 932 does not hold, first of its line.
struct Unmapped {
    long offset = -1;  // UTF-8 offset in the line, -1 for none
    char32_t point = 0;
};

struct OpenDocument {
    DocumentKind kind = DocumentKind::Dictionary;
    long version = 0;
    // The editor's lines, split at LF, CR LF or CR; the last is empty when
    // the text ends in a line end (it is then no line of the file).
    std::vector<std::string> text;
    std::vector<std::string> sjis;  // the lines of the file: text but an empty last one
    std::vector<Unmapped> unmapped; // for each line of sjis
    std::size_t unmapped_lines = 0; // lines of it with a character
    Diagnosis diagnosis;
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

// The whole text, lines joined with LF.
std::string document_text(const OpenDocument& document);
