/*
 * Turns findings into positions in the client's units and writes diagnostics as JSON straight into
 * a string. A finding's column is first mapped to a UTF-8 offset in the line's text, then
 * text_span converts both ends to units. append_diagnostic writes one object and passes its texts
 * through append_json_string, which does the escaping.
 */
#include "diagnostic_text.h"

#include <cstdio>

#include "text.h"

Span text_span(std::string_view text, long line, std::size_t from, std::size_t to, PositionUnits units)
{
    return Span{line, units_of_offset(text, from, units), units_of_offset(text, to, units)};
}

Span finding_span(const OpenDocument& document, const LineFinding& finding, PositionUnits units)
{
    if (finding.line < 0)
        return Span{};
    std::string text = line_text(document, static_cast<std::size_t>(finding.line));
    // An editor jumps to a range's start: zelkocheck's column, always.
    std::size_t from = utf8_offset_of_column(text, finding.column);
    std::size_t to = finding.whole_line ? text.size() : from + utf8_length_at(text, from);
    return text_span(text, finding.line, from, to, units);
}

void append_json_string(std::string& out, std::string_view text)
{
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0;  // of text, not yet written
    for (std::size_t at = 0; at < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[at]);
        // Everything in [plain, at) has been checked and needs no escape, so it is copied in one
        // append when an escape or the end comes. For a"b, the quote at 1 first writes a, then its
        // escape, and plain becomes 2; the append after the loop writes b.
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++at;
            continue;
        }
        std::size_t length = 1;
        if (c >= 0x80) {
            length = decode_utf8(reinterpret_cast<const unsigned char*>(text.data()) + at, text.size() - at).length;
            if (length > 0) {
                at += length;
                continue;
            }
            // A length of 0 means no valid character starts here. Stepping on by one byte gives
            // each bad byte its own U+FFFD, so a character cut after two bytes yields two.
            length = 1;
        }
        out.append(text.data() + plain, at - plain);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c >= 0x80) {
                out += "\xEF\xBF\xBD";  // U+FFFD
            } else {
                out += "\\u00";
                out += HEX[c >> 4];
                out += HEX[c & 15];
            }
        }
        at += length;
        plain = at;
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

void append_diagnostic(std::string& out, Span span, int severity, const char* source, std::string_view message)
{
    char numbers[160];
    out += "{\"message\":";
    append_json_string(out, message);
    // Only numbers pass through the fixed buffer; message and source can be of any length and go
    // to out directly. Both ends share span.line, as a span stays within one line.
    std::snprintf(numbers, sizeof numbers,
                  ",\"range\":{\"end\":{\"character\":%ld,\"line\":%ld},\"start\":{\"character\":%ld,\"line\":%ld}},"
                  "\"severity\":%d,\"source\":",
                  span.end, span.line, span.start, span.line, severity);
    out += numbers;
    append_json_string(out, source);
    out += '}';
}
