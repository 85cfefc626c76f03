/*
 * Splits a text once into line records, from which headers, words and matches are then read. The
 * records are offsets into the caller's bytes, which are not copied, so the text must outlive the
 * scan. Reading words checks no bounds and relies on the shape scan_lines enforced.
 */
#include "line_scan.h"

bool scan_lines(LineScan& scan, const char* text, std::size_t size, std::size_t& bad)
{
    scan.text = text;
    scan.count = 0;
    std::size_t start = 0;
    while (start < size) {
        std::size_t end = start;
        while (end + 1 < size && !(text[end] == '\r' && text[end + 1] == '\n'))
            ++end;
        std::size_t semicolon = start;
        while (semicolon < end && text[semicolon] != ';')
            ++semicolon;
        // Without a ';' semicolon stops at end, so semicolon + 1 >= end refuses the line; a full
        // table is refused too.
        if (end + 1 >= size || scan.count == SCAN_LINES_MAX || text[start] != ':' || semicolon + 1 >= end ||
            text[semicolon + 1] != '/' || text[end - 1] != '/') {
            bad = start;
            return false;
        }
        scan.lines[scan.count++] = {start, end + 2 - start, semicolon - start};
        start = end + 2;
    }
    return true;
}

bool same_bytes(const char* a, const char* b, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

std::size_t next_match(const LineScan& scan, std::size_t line, const char* reading, std::size_t size, bool prefix)
{
    for (; line < scan.count; ++line) {
        ScanWord header = header_of(scan, scan.lines[line]);
        // Sizes are compared first, so same_bytes never reads past the header.
        if (header.size == size || (prefix && header.size > size)) {
            if (same_bytes(header.bytes, reading, size))
                return line;
        }
    }
    return scan.count;
}

bool reading_refused(const char* reading, std::size_t size)
{
    std::size_t at = 0;
    while (at < size) {
        unsigned char b = static_cast<unsigned char>(reading[at]);
        // A lone 0x82 moves at to 2, past size 1.
        at += (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 2 : 1;
    }
    return size == 0 || at > size;
}

ScanWord header_of(const LineScan& scan, const ScanLine& line)
{
    return {scan.text + line.offset + 1, line.header_end - 1};
}

bool next_word(const LineScan& scan, const ScanLine& line, std::size_t& at, ScanWord& word)
{
    if (at == 0)
        at = line.header_end + 2;  // after ";/"
    // For ":a;/b/" CR LF, length 8, last is 5: the word at 4 moves at to 6, which ends the words.
    std::size_t last = line.length - 3;  // the final '/'
    if (at > last)
        return false;
    const char* text = scan.text + line.offset;
    std::size_t slash = at;
    while (text[slash] != '/')
        ++slash;
    word = {text + at, slash - at};
    at = slash + 1;
    return true;
}
