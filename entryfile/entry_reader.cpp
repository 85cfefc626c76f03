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

// Refills the block when it is used up: 1 when bytes are available,
// 0 at end of file, -1 on a read error.
static int refill(EntryReader& r)
{
    if (r.block_start < r.block_end)
        return 1;
    ssize_t got;
    do
        got = read(r.fd, r.block, sizeof r.block);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        return got == 0 ? 0 : -1;
    r.block_start = 0;
    r.block_end = static_cast<std::size_t>(got);
    return 1;
}

LineRead EntryReader::read_line(long line_number)
{
    if (ended)
        return LineRead::End;
    for (;;) {
        int available = refill(*this);
        if (available < 0)
            return LineRead::ReadError;
        if (available == 0) {
            if (fill > 0)
                fail_entry(ENTRY_NO_LINE_BREAK, line_number, line);
            return LineRead::End;
        }

        // Take bytes up to the next LF, as many as the buffer still holds
        // with a NUL behind them.
        const unsigned char* from = block + block_start;
        std::size_t room = LINE_BUFFER_SIZE - 1 - fill;
        std::size_t span = block_end - block_start;
        if (span > room)
            span = room;
        const void* lf = std::memchr(from, '\n', span);
        std::size_t take = lf ? static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - from) + 1 : span;

        if (std::memchr(from, END_OF_FILE_MARK, take ? take : 1)) {
            // The partial line before a Ctrl-Z is dropped without a word.
            ended = true;
            return LineRead::End;
        }
        if (take == 0)  // a byte is waiting but the buffer is full
            fail_entry(ENTRY_LINE_OVERFLOW, line_number, line);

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
