#include "message_frame.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

constexpr char NAME[] = "content-length:";
constexpr std::size_t NAME_SIZE = sizeof NAME - 1;
constexpr std::size_t HYPHEN = 7;  // where NAME has its one '-'
static_assert(NAME[HYPHEN] == '-');

// Past this, what the buffer holds beyond its bytes is given back.
constexpr std::size_t KEPT_ROOM = std::size_t{1} << 16;

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the bytes at `at` begin NAME, in any case, as far as text goes.
bool name_begins(std::string_view text, std::size_t at)
{
    for (std::size_t i = 0; i < NAME_SIZE && at + i < text.size(); ++i) {
        if (lower(text[at + i]) != NAME[i])
            return false;
    }
    return true;
}

// The first place in [from, to) where NAME begins, or where the text ends
// in a beginning of it; npos for none. Looks for NAME's '-', which dictionary
// text seldom holds, so a body is passed over at memchr's pace.
std::size_t find_name(std::string_view text, std::size_t from, std::size_t to)
{
    while (from < to && from + HYPHEN < text.size()) {
        const void* hyphen = std::memchr(text.data() + from + HYPHEN, '-', text.size() - from - HYPHEN);
        if (hyphen == nullptr)
            break;
        std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hyphen) - text.data()) - HYPHEN;
        if (at >= to)
            return std::string_view::npos;
        if (name_begins(text, at))
            return at;
        from = at + 1;
    }
    // The last few places, whose '-' has not come yet.
    for (std::size_t at = from + HYPHEN < text.size() ? text.size() - HYPHEN : from; at < to && at < text.size(); ++at) {
        if (name_begins(text, at))
            return at;
    }
    return std::string_view::npos;
}

enum class Match { No, Yes, NeedMore };

// Whether a header that no JSON text holds raw begins at `at`: NAME,
// blanks, digits, a line end.
Match header_begins(std::string_view text, std::size_t at)
{
    if (at + NAME_SIZE > text.size())
        return name_begins(text, at) ? Match::NeedMore : Match::No;
    if (!name_begins(text, at))
        return Match::No;
    std::size_t i = at + NAME_SIZE;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == text.size())
        return Match::NeedMore;
    if (i == digits)
        return Match::No;
    if (text[i] == '\n')
        return Match::Yes;
    if (text[i] != '\r')
        return Match::No;
    if (i + 1 == text.size())
        return Match::NeedMore;
    return text[i + 1] == '\n' ? Match::Yes : Match::No;
}

// Where the body begins after the header's empty line (CR LF or LF ends
// each line), looked for in the first LARGEST_HEADER bytes; npos before it
// has come.
std::size_t body_begins(std::string_view rest)
{
    std::size_t limit = rest.size() < LARGEST_HEADER ? rest.size() : LARGEST_HEADER;
    for (std::size_t i = 0; i < limit; ++i) {
        const void* found = std::memchr(rest.data() + i, '\n', limit - i);
        if (found == nullptr)
            return std::string_view::npos;
        i = static_cast<std::size_t>(static_cast<const char*>(found) - rest.data());
        if (i + 1 < rest.size() && rest[i + 1] == '\n')
            return i + 2;
        if (i + 2 < rest.size() && rest[i + 1] == '\r' && rest[i + 2] == '\n')
            return i + 3;
    }
    return std::string_view::npos;
}

struct Header {
    Frame::Kind kind = Frame::Kind::NoLength;  // Message: size holds the length
    std::size_t size = 0;
    // Where the next frame begins when a header is seen in this one; npos
    // when it may begin anywhere after this one's first byte.
    std::size_t next = std::string_view::npos;
};

// The kind of a Content-Length value, and its number.
Header length_of(std::string_view value)
{
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    Header header;
    bool negative = !value.empty() && value.front() == '-';
    if (negative)
        value.remove_prefix(1);
    header.kind = value.empty() ? Frame::Kind::BadLength : Frame::Kind::Message;
    for (char c : value) {
        if (c < '0' || c > '9')
            return Header{Frame::Kind::BadLength, 0, std::string_view::npos};
        // Saturated: whatever passes the bound is too large, however long.
        if (header.size <= LARGEST_BODY)
            header.size = header.size * 10 + static_cast<std::size_t>(c - '0');
    }
    if (header.kind == Frame::Kind::Message && negative)
        header.kind = Frame::Kind::NegativeLength;
    else if (header.kind == Frame::Kind::Message && header.size > LARGEST_BODY)
        header.kind = Frame::Kind::TooLarge;
    return header;
}

// The header's whole lines: the one Content-Length there must be, at the
// start of its line. Bytes before it on its line are no header, and a
// second one begins the next header, this one having lost its empty line.
Header read_header(std::string_view header)
{
    Header found;
    std::size_t first = find_name(header, 0, header.size());
    if (first == std::string_view::npos || first + NAME_SIZE > header.size())
        return found;
    if (first > 0 && header[first - 1] != '\n') {
        found.next = first;
        return found;
    }
    std::size_t second = find_name(header, first + 1, header.size());
    if (second != std::string_view::npos) {
        found.kind = Frame::Kind::CutShort;
        found.next = second;
        return found;
    }
    std::size_t end = header.find('\n', first);
    std::string_view line = header.substr(first + NAME_SIZE, end == std::string_view::npos ? end : end - first - NAME_SIZE);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return length_of(line);
}

// A bad frame told: the next may begin anywhere after its first byte.
Frame refuse(FrameReader& reader, Frame::Kind kind)
{
    reader.taken += 1;
    reader.seeking = true;
    reader.in_body = false;
    Frame frame;
    frame.kind = kind;
    return frame;
}

// Drops what was taken, and the room of a large message once it is handled.
void compact(FrameReader& reader)
{
    if (reader.taken == 0)
        return;
    reader.buffer.erase(0, reader.taken);
    if (reader.in_body)
        reader.body_start -= reader.taken;
    reader.taken = 0;
    if (reader.buffer.capacity() > KEPT_ROOM && reader.buffer.size() < reader.buffer.capacity() / 4)
        reader.buffer.shrink_to_fit();
}

// The body being gathered, once it is whole or a next header ends it.
Frame gather_body(FrameReader& reader)
{
    Frame frame;
    std::string_view body(reader.buffer);
    body.remove_prefix(reader.body_start);
    for (std::size_t at = find_name(body, reader.scanned, reader.body_size); at != std::string_view::npos;
         at = find_name(body, at + 1, reader.body_size)) {
        Match match = header_begins(body, at);
        if (match == Match::NeedMore) {
            reader.scanned = at;
            return frame;
        }
        if (match == Match::Yes) {
            reader.in_body = false;
            reader.taken = reader.body_start + at;
            frame.kind = Frame::Kind::CutShort;
            return frame;
        }
    }
    reader.scanned = body.size() < reader.body_size ? body.size() : reader.body_size;
    if (body.size() < reader.body_size)
        return frame;
    reader.in_body = false;
    reader.taken = reader.body_start + reader.body_size;
    frame.kind = Frame::Kind::Message;
    frame.body = body.substr(0, reader.body_size);
    return frame;
}

}  // namespace

void add_bytes(FrameReader& reader, const char* bytes, std::size_t count)
{
    compact(reader);
    // A body's room grows to the length its header gives, not to twice
    // what has come; what has not come yet is never reserved.
    std::size_t needed = reader.buffer.size() + count;
    if (reader.in_body && needed > reader.buffer.capacity()) {
        std::size_t whole = reader.body_start + reader.body_size;
        reader.buffer.reserve(std::max(needed, std::min(whole, 2 * needed)));
    }
    reader.buffer.append(bytes, count);
}

Frame next_frame(FrameReader& reader)
{
    // The body handed out last is no longer wanted.
    compact(reader);
    if (reader.in_body)
        return gather_body(reader);
    std::string_view rest(reader.buffer);
    rest.remove_prefix(reader.taken);
    if (reader.seeking) {
        std::size_t at = find_name(rest, 0, rest.size());
        if (at == std::string_view::npos || at + NAME_SIZE > rest.size()) {
            reader.taken += at == std::string_view::npos ? rest.size() : at;
            return Frame{};
        }
        reader.seeking = false;
        reader.taken += at;
        rest.remove_prefix(at);
    }
    if (rest.empty())
        return Frame{};
    std::size_t begins = body_begins(rest);
    Header header;
    if (begins == std::string_view::npos) {
        // A header that a next one cuts is told before its empty line comes.
        std::size_t limit = rest.size() < LARGEST_HEADER ? rest.size() : LARGEST_HEADER;
        std::size_t line = rest.rfind('\n', limit);
        header = read_header(rest.substr(0, line == std::string_view::npos ? 0 : line + 1));
        if (header.next == std::string_view::npos) {
            if (rest.size() < LARGEST_HEADER)
                return Frame{};
            return refuse(reader, Frame::Kind::NoLength);
        }
    } else {
        header = read_header(rest.substr(0, begins));
    }
    if (header.kind != Frame::Kind::Message && header.next != std::string_view::npos) {
        reader.taken += header.next;
        Frame frame;
        frame.kind = header.kind;
        return frame;
    }
    if (header.kind != Frame::Kind::Message)
        return refuse(reader, header.kind);
    reader.in_body = true;
    reader.taken += begins;
    reader.body_start = reader.taken;
    reader.body_size = header.size;
    reader.scanned = 0;
    return gather_body(reader);
}

char* body_bytes(FrameReader& reader, const Frame& frame)
{
    assert(frame.kind == Frame::Kind::Message && frame.body.data() >= reader.buffer.data() &&
           frame.body.data() + frame.body.size() <= reader.buffer.data() + reader.buffer.size());
    return reader.buffer.data() + (frame.body.data() - reader.buffer.data());
}

std::string framed(std::string_view body)
{
    std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    out.append(body);
    return out;
}
