#include "dictionary_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "entry_reader.h"
#include "problem.h"

namespace {

long long as_ll(std::int64_t n)
{
    return static_cast<long long>(n);
}

// The walk over the lines, row range by row range.
struct Walk {
    const Index& index;
    Problem problem;
    int range = 0;  // the row whose range holds the current offset
    DictionarySummary summary;

    // Moves range on to the row with entries whose range holds offset;
    // ROW_COUNT when offset lies after every range.
    void find_range(std::int64_t offset)
    {
        while (range < ROW_COUNT && (!index.rows[range].has_entries || offset >= index.rows[range].end))
            ++range;
    }

    // Checks one complete line that starts at offset; key holds up to its
    // first three bytes.
    bool take_line(std::int64_t offset, std::int64_t length, const char* key)
    {
        long number = summary.lines + 1;
        char row_key[3] = {key[1], key[2], '\0'};
        int row = key[0] == ':' && length >= 3 ? row_of(row_key) : -1;
        if (row < 0)
            return refuse(problem, "line %ld (offset %lld) is no entry of any row: it does not begin with \":\" and a row head",
                          number, as_ll(offset));
        char label[ROW_LABEL_SIZE];
        row_label(row, label);
        find_range(offset);
        if (range == ROW_COUNT)
            return refuse(problem, "line %ld (offset %lld), an entry of %s, lies after the last row's range, which ends at offset %lld",
                          number, as_ll(offset), label, as_ll(last_end()));
        const IndexRow& holder = index.rows[range];
        if (row != range) {
            char holder_label[ROW_LABEL_SIZE];
            row_label(range, holder_label);
            return refuse(problem, "line %ld (offset %lld) is an entry of %s, but lies in the range of %s, offsets %lld to %lld",
                          number, as_ll(offset), label, holder_label, as_ll(holder.start), as_ll(holder.end));
        }
        if (offset + length > holder.end)
            return refuse(problem, "line %ld (offsets %lld to %lld) crosses the end of the range of %s at offset %lld",
                          number, as_ll(offset), as_ll(offset + length), label, as_ll(holder.end));
        summary.lines += 1;
        summary.bytes = offset + length;
        return true;
    }

    // After the last line: the ranges must not reach beyond it.
    bool finish()
    {
        find_range(summary.bytes);
        if (range < ROW_COUNT) {
            char label[ROW_LABEL_SIZE];
            row_label(range, label);
            return refuse(problem, "the dictionary ends at offset %lld, inside the range of %s, offsets %lld to %lld",
                          as_ll(summary.bytes), label, as_ll(index.rows[range].start), as_ll(index.rows[range].end));
        }
        for (const IndexRow& row : index.rows)
            summary.rows += row.has_entries ? 1 : 0;
        return true;
    }

    // Where the last row with entries ends; 0 if there is none.
    std::int64_t last_end() const
    {
        std::int64_t end = 0;
        for (const IndexRow& row : index.rows)
            if (row.has_entries)
                end = row.end;
        return end;
    }
};

// The line being read: its start, its length so far and its first bytes.
struct LineState {
    std::int64_t start = 0;
    std::int64_t length = 0;
    char key[3] = {};
    bool after_cr = false;  // the byte before, in this line, is a CR
};

}  // namespace

bool check_dictionary(const char* path, const Index& index, DictionarySummary& summary, char* error,
                      std::size_t error_size)
{
    Problem problem{error, error_size};
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return refuse(problem, "cannot open: %s", std::strerror(errno));
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        return refuse(problem, "is a directory");
    }

    static unsigned char block[1 << 16];
    Walk walk{index, problem, 0, DictionarySummary{}};
    LineState line;
    bool ok = true;
    bool at_end = false;
    while (ok && !at_end) {
        ssize_t got = read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ok = refuse(problem, "cannot read: %s", std::strerror(errno));
            break;
        }
        if (got == 0)
            break;
        for (ssize_t i = 0; i < got && ok; ++i) {
            unsigned char b = block[i];
            if (b == END_OF_FILE_MARK) {
                at_end = true;  // a partial line before it does not count
                line.length = 0;
                break;
            }
            if (line.length < 3)
                line.key[line.length] = static_cast<char>(b);
            line.length += 1;
            if (b == '\n' && line.after_cr) {
                ok = walk.take_line(line.start, line.length, line.key);
                line = LineState{line.start + line.length};
                continue;
            }
            line.after_cr = b == '\r';
        }
    }
    close(fd);
    if (ok && line.length > 0)
        ok = refuse(problem, "line %ld (offset %lld) has no CR LF: the file ends inside it", walk.summary.lines + 1,
                    as_ll(line.start));
    if (ok)
        ok = walk.finish();
    summary = walk.summary;
    return ok;
}
