#include "line_text.h"

#include "text.h"

// The full-width question mark, which stands for what has no code.
static constexpr char PLACEHOLDER[] = "\x81\x48";  // ？

// The most bytes the Shift-JIS of a line takes with its CR LF: a
// character takes at most two bytes of Shift-JIS, and at least one of UTF-8.
static std::size_t room_for(std::string_view utf8)
{
    return utf8.size() * 2 + 2;
}

// Writes the Shift-JIS of the line and its CR LF at out, which holds
// room_for(utf8) bytes; returns the bytes written.
static std::size_t write_sjis_line(std::string_view utf8, char* out, SjisLine& line)
{
    std::size_t room = room_for(utf8);
    std::size_t written = 0;
    std::size_t at = 0;
    while (at < utf8.size()) {
        Converted part = convert_to_sjis(utf8.data() + at, utf8.size() - at, out + written, room - 2 - written);
        written += part.written;
        if (part.fault == TextFault::None)
            break;
        std::size_t bad = at + part.at;
        if (line.unmapped < 0) {
            line.unmapped = static_cast<long>(bad);
            line.unmapped_point = part.fault == TextFault::NoSjisCode ? part.point : 0;
        }
        out[written++] = PLACEHOLDER[0];
        out[written++] = PLACEHOLDER[1];
        at = bad + utf8_length_at(utf8, bad);
    }
    out[written++] = '\r';
    out[written++] = '\n';
    return written;
}

SjisLine append_sjis_line(std::string_view utf8, std::string& out)
{
    SjisLine line;
    // A short line (most are) is made on the stack and appended, so that
    // out's room for the longest it could be is not cleared for each line.
    char made[1024];
    if (room_for(utf8) <= sizeof made) {
        out.append(made, write_sjis_line(utf8, made, line));
        return line;
    }
    std::size_t start = out.size();
    out.resize(start + room_for(utf8));
    out.resize(start + write_sjis_line(utf8, out.data() + start, line));
    return line;
}

SjisLine sjis_line(std::string_view utf8)
{
    std::string bytes;
    SjisLine line = append_sjis_line(utf8, bytes);
    line.bytes = std::move(bytes);
    return line;
}

std::size_t utf8_length_at(std::string_view utf8, std::size_t offset)
{
    if (offset >= utf8.size())
        return 0;
    Utf8Character c = decode_utf8(reinterpret_cast<const unsigned char*>(utf8.data()) + offset, utf8.size() - offset);
    return c.length > 0 ? c.length : 1;
}

// The Shift-JIS bytes of the UTF-8 character at offset, which is length long.
static long sjis_width(std::string_view utf8, std::size_t offset, std::size_t length)
{
    unsigned char first = static_cast<unsigned char>(utf8[offset]);
    if (first < 0x80)
        return 1;
    char out[2];
    Converted one = convert_to_sjis(utf8.data() + offset, length, out, sizeof out);
    return one.fault == TextFault::None ? static_cast<long>(one.written) : 2;  // the placeholder's two
}

std::size_t utf8_offset_of_column(std::string_view utf8, long column)
{
    long byte = 1;  // the Shift-JIS column where the character at offset starts
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        std::size_t length = utf8_length_at(utf8, offset);
        long width = sjis_width(utf8, offset, length);
        if (column < byte + width)
            return offset;
        byte += width;
        offset += length;
    }
    return utf8.size();
}

long units_of_offset(std::string_view utf8, std::size_t offset, PositionUnits units)
{
    if (offset > utf8.size())
        offset = utf8.size();
    if (units == PositionUnits::Utf8)
        return static_cast<long>(offset);
    long count = 0;
    std::size_t at = 0;
    while (at < offset) {
        std::size_t length = utf8_length_at(utf8, at);
        count += length == 4 ? 2 : 1;  // beyond the basic plane: a surrogate pair
        at += length;
    }
    return count;
}

std::size_t offset_of_units(std::string_view utf8, long position, PositionUnits units)
{
    if (position <= 0)
        return 0;
    if (units == PositionUnits::Utf8) {
        std::size_t offset = static_cast<std::size_t>(position) < utf8.size() ? static_cast<std::size_t>(position)
                                                                               : utf8.size();
        // Back to the start of the character it falls in.
        while (offset > 0 && offset < utf8.size() && (static_cast<unsigned char>(utf8[offset]) & 0xC0) == 0x80)
            offset -= 1;
        return offset;
    }
    long count = 0;
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t length = utf8_length_at(utf8, at);
        long width = length == 4 ? 2 : 1;
        if (count + width > position)
            return at;
        count += width;
        at += length;
    }
    return utf8.size();
}
