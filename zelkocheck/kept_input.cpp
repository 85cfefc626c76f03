#include "kept_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>

#include "system_io.h"

bool start_kept_input(KeptInput& input, int from)
{
    input = KeptInput{};
    input.from = from;
    struct stat info;
    if (fstat(from, &info) == 0 && S_ISREG(info.st_mode))
        return true;
    std::FILE* file = std::tmpfile();
    if (!file)
        return false;
    input.kept = dup(fileno(file));
    int error = errno;
    std::fclose(file);
    errno = error;
    return input.kept >= 0;
}

// Reads up to count bytes from the input itself and adds them to the copy.
static ssize_t read_and_keep(KeptInput& input, void* bytes, std::size_t count)
{
    ssize_t got = read_some(input.from, bytes, count);
    if (got <= 0)
        return got;
    if (!write_all(input.kept, bytes, static_cast<std::size_t>(got)))
        return -1;
    input.kept_bytes += static_cast<std::uint64_t>(got);
    return got;
}

ssize_t read_kept(KeptInput& input, void* bytes, std::size_t count)
{
    if (input.kept < 0)
        return read_some(input.from, bytes, count);
    ssize_t got;
    if (input.taken < input.kept_bytes) {
        // What a look at the start read ahead comes first, from the copy.
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count, input.kept_bytes - input.taken));
        got = read_fully_at(input.kept, bytes, want, static_cast<off_t>(input.taken));
        if (got >= 0 && static_cast<std::size_t>(got) < want) {
            errno = EIO;  // the copy lost bytes it had been given
            return -1;
        }
    } else {
        got = read_and_keep(input, bytes, count);
    }
    if (got > 0)
        input.taken += static_cast<std::uint64_t>(got);
    return got;
}

ssize_t look_at_start(KeptInput& input, void* bytes, std::size_t count)
{
    if (input.kept < 0)
        return read_fully_at(input.from, bytes, count, 0);
    unsigned char* at = static_cast<unsigned char*>(bytes);
    while (input.kept_bytes < count) {
        ssize_t got = read_and_keep(input, at + input.kept_bytes, count - input.kept_bytes);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
    }
    // The copy holds them all, also those an earlier call read ahead.
    return read_fully_at(input.kept, bytes, static_cast<std::size_t>(std::min<std::uint64_t>(count, input.kept_bytes)), 0);
}

int offsets_fd(const KeptInput& input)
{
    return input.kept >= 0 ? input.kept : input.from;
}

void close_kept_input(KeptInput& input)
{
    if (input.kept >= 0)
        close(input.kept);
    input.kept = -1;
}
