#include "entry_reader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "entry_messages.h"
#include "fatal_report.h"

bool open_entry_file(EntryReader& reader, const char* path)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        return false;
    }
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
    ssize_t got;
    do
        got = read(r.fd, r.block, sizeof r.block);
    while (got < 0 && errno == EINTR);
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

LineRead EntryReader::read_line(long line_number)
{
    for (;;) {
        int available = refill(*this);
        if (available < 0)
            return LineRead::ReadError;
        if (available == 0) {
            // A partial line before a Ctrl-Z is dropped without a word.
            if (fill > 0 && !ended)
                fail_entry(ENTRY_NO_LINE_BREAK, line_number, line);
            return LineRead::End;
        }
        if (fill == LINE_BUFFER_SIZE - 1)  // a byte is waiting but only its NUL would fit
            fail_entry(ENTRY_LINE_OVERFLOW, line_number, line);

        // Take bytes up to the next LF, as many as the buffer still holds
        // with a NUL behind them.
        const unsigned char* from = block + block_start;
        std::size_t span = block_end - block_start;
        if (span > LINE_BUFFER_SIZE - 1 - fill)
            span = LINE_BUFFER_SIZE - 1 - fill;
        const void* lf = std::memchr(from, '\n', span);
        std::size_t take = lf ? static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - from) + 1 : span;

        std::memcpy(line + fill, from, take);
        block_start += take;
        fill += take;
        line[fill] = '\0';
        if (lf && fill >= 2 && line[fill - 2] == '\r') {
            length = fill;
            fill -= 1;  // the index of the LF, as for a line read byte by byte
            return LineRead::Line;
        }
    }
}
