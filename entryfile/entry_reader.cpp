#include "entry_reader.h"

#include <cassert>
#include <cstring>
#include <unistd.h>

#include "system_io.h"

bool open_entry_file(EntryReader& reader, const char* path)
{
    int fd = open_regular_file(path);
    if (fd < 0)
        return false;
    reader.fd = fd;
    reader.fill = 0;
    reader.length = 0;
    reader.line[0] = '\0';
    reader.block_start = reader.block_end = 0;
    reader.ended = false;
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
    line[0] = '\0';
}

// Makes bytes available when the block is used up: 1 when there are some,
// 0 at the end of the input, -1 on a read error.
static int refill(EntryReader& r)
{
    if (r.block_start < r.block_end)
        return 1;
    if (r.ended)
        return 0;
    ssize_t got = read_some(r.fd, r.block, sizeof r.block);
    if (got <= 0)
        return got == 0 ? 0 : -1;
    r.block_start = 0;
    r.block_end = static_cast<std::size_t>(got);
    if (const void* mark = std::memchr(r.block, END_OF_FILE_MARK, r.block_end)) {
        r.block_end = static_cast<std::size_t>(static_cast<const unsigned char*>(mark) - r.block);
        r.ended = true;
    }
    return r.block_start < r.block_end ? 1 : 0;
}

LineRead EntryReader::read_line()
{
    for (;;) {
        int available = refill(*this);
        if (available < 0)
            return LineRead::ReadError;
        if (available == 0) {
            // A partial line before a Ctrl-Z is dropped without a word.
            return fill > 0 && !ended ? LineRead::NoLineBreak : LineRead::End;
        }
        if (fill == LINE_BUFFER_SIZE - 1)  // a byte is waiting but only its NUL would fit
            return LineRead::Overflow;

        // Take bytes up to the next LF, as many as the buffer still holds
        // with a NUL behind them.
        const unsigned char* from = block + block_start;
        std::size_t span = block_end - block_start;
        if (span > LINE_BUFFER_SIZE - 1 - fill)
            span = LINE_BUFFER_SIZE - 1 - fill;
        const void* lf = std::memchr(from, '\n', span);
        std::size_t take = lf ? static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - from) + 1 : span;

        assert(fill + take < LINE_BUFFER_SIZE);
        std::memcpy(line + fill, from, take);
        block_start += take;
        fill += take;
        line[fill] = '\0';
        if (lf && fill >= 2 && line[fill - 2] == '\r') {
            length = fill;
            return LineRead::Line;
        }
    }
}
