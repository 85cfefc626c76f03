// The diagnostics of a publish written as JSON text directly, one after
// another: a publish may hold tens of thousands, and a tree of JSON values
// built for each cost more than the checks that found them.
#pragma once

#include <string>
#include <string_view>

#include "open_document.h"

// Where a diagnostic stands: a line, and its start and end in the client's units.
struct Span {
    long line = 0;
    long start = 0;
    long end = 0;
};

// A finding's span: from zelkocheck's column over that character, to the
// line's end for one of order or rows, 0:0 for the whole file.
Span finding_span(const OpenDocument& document, const LineFinding& finding, PositionUnits units);

// The span of the UTF-8 bytes [from, to) of the line whose text is given.
Span text_span(std::string_view text, long line, std::size_t from, std::size_t to, PositionUnits units);

// text as a JSON string, quoted; bytes that are no UTF-8 become U+FFFD.
void append_json_string(std::string& out, std::string_view text);

// One diagnostic object.
void append_diagnostic(std::string& out, Span span, int severity, const char* source, std::string_view message);
