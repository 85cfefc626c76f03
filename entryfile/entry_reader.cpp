#include "entry_reader.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "system_io.h"

namespace {

// The read size from the environment (the test hook), or the whole block.
std::size_t read_size_wanted()
{
    const char* wanted = std::getenv("ZELKO_READ_SIZE");
    if (!wanted || !*wanted)
        return READ_BLOCK_SIZE;
    char* end = nullptr;
    unsigned long size = std::strtoul(wanted, &end, 10);
    if (*end != '\0' || size == 0 || size > READ_BLOCK_SIZE)
        return READ_BLOCK_SIZE;
    return size;
}

// Moves the part of the current line read so far in front of the block and
// reads the next block into it: 1 when bytes came, 0 at the end of the
// input, -1 on a read error.
int next_block(EntryReader& r)
{
    if (r.ended)
        return 0;
    unsigned char* block = r.block();
    std::size_t carried = static_cast<std::size_t>(static_cast<long>(r.block_end) - r.line_start);
    r.line_start = carry_to_front(block, block + r.line_start, carried);
    r.position = r.block_end = r.whole_end = 0;

    ssize_t got = read_some(r.fd, block, r.read_size);
    if (got <= 0)
        return got == 0 ? 0 : -1;
    r.block_end = static_cast<std::size_t>(got);
    pad_block_end(block, r.block_end);
    return 1;
}

}  // namespace

void attach_entry_file(EntryReader& reader, int fd)
{
    reader.fd = fd;
    reader.line = nullptr;
    reader.fill = 0;
    reader.length = 0;
    reader.read_size = READ_BLOCK_SIZE;
    reader.line_start = 0;
    reader.position = reader.block_end = reader.whole_end = 0;
    reader.ended = false;
}

bool open_entry_file(EntryReader& reader, const char* path)
{
    int fd = open_regular_file(path);
    if (fd < 0)
        return false;
    attach_entry_file(reader, fd);
    reader.read_size = read_size_wanted();
    return true;
}

void close_entry_file(EntryReader& reader)
{
    if (reader.fd >= 0)
        close(reader.fd);
    reader.fd = -1;
}

void EntryReader::reset()
{
    fill = 0;
    length = 0;
}

LineRead EntryReader::read_line()
{
    line_start = static_cast<long>(position);
    fill = 0;
    length = 0;
    for (;;) {
        const char* start = reinterpret_cast<const char*>(block() + line_start);
        LineEnd end = find_line_end(start, static_cast<std::size_t>(static_cast<long>(block_end) - line_start));
        line = start;
        switch (end.kind) {
        case LineEnd::Kind::Line:
            length = end.length;
            position = static_cast<std::size_t>(line_start) + end.length;
            return LineRead::Line;
        case LineEnd::Kind::TooLong:
            fill = end.length;
            return LineRead::Overflow;
        case LineEnd::Kind::EndMark:
            // A partial line before a Ctrl-Z is dropped without a word, and
            // nothing after it is read; its bytes are left in fill.
            position = block_end = static_cast<std::size_t>(line_start) + end.length;
            fill = end.length;
            ended = true;
            return LineRead::End;
        case LineEnd::Kind::Partial:
            break;
        }
        position = block_end;
        int got = next_block(*this);
        line = reinterpret_cast<const char*>(block() + line_start);
        if (got < 0)
            return LineRead::ReadError;
        if (got == 0) {
            fill = static_cast<std::size_t>(static_cast<long>(block_end) - line_start);
            return fill > 0 && !ended ? LineRead::NoLineBreak : LineRead::End;
        }
    }
}

LineSpan EntryReader::whole_lines()
{
    LineSpan span;
    const unsigned char* bytes = block();
    whole_end = static_cast<std::size_t>(whole_lines_end(bytes + position, bytes + block_end) - bytes);
    if (whole_end > position) {
        span.bytes = reinterpret_cast<const char*>(bytes + position);
        span.size = whole_end - position;
        span.offset = static_cast<unsigned>(position % CLASS_WORD_BYTES);
    }
    return span;
}

void EntryReader::skip_lines(std::size_t bytes)
{
    assert(position + bytes <= whole_end);
    position += bytes;
}
