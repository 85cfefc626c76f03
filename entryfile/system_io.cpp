/*
 * Wraps reads and writes so that an interruption by a signal does not reach the caller. Both full
 * reads share one loop, in which the sign of the offset picks read or pread. Failures are returned
 * as -1 or false, with the reason in errno.
 */
#include "system_io.h"

#include <cassert>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ssize_t read_some(int fd, void* bytes, std::size_t count)
{
    ssize_t got;
    do
        got = read(fd, bytes, count);
    while (got < 0 && errno == EINTR);
    return got;
}

// Reads until count bytes are in or the file ends, from offset, or from
// the file's position where offset is negative: the bytes read, or -1.
static ssize_t read_until_full(int fd, void* bytes, std::size_t count, off_t offset)
{
    std::size_t got = 0;
    while (got < count) {
        char* into = static_cast<char*>(bytes) + got;
        ssize_t n;
        do
            n = offset < 0 ? read(fd, into, count - got) : pread(fd, into, count - got, offset + static_cast<off_t>(got));
        while (n < 0 && errno == EINTR);
        // An error drops the count of bytes already read, though they stay in the buffer.
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

ssize_t read_fully(int fd, void* bytes, std::size_t count)
{
    return read_until_full(fd, bytes, count, -1);
}

ssize_t read_fully_at(int fd, void* bytes, std::size_t count, off_t offset)
{
    // A negative offset would make the shared loop read from the file position instead.
    assert(offset >= 0);
    return read_until_full(fd, bytes, count, offset);
}

bool write_all(int fd, const void* bytes, std::size_t count)
{
    const char* from = static_cast<const char*>(bytes);
    while (count > 0) {
        ssize_t done = write(fd, from, count);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return false;
        // Retrying a write that keeps returning 0 would never end; it sets no errno, so one is
        // supplied.
        if (done == 0) {
            errno = EIO;
            return false;
        }
        from += done;
        count -= static_cast<std::size_t>(done);
    }
    return true;
}

// Only directories are refused; a pipe or a device passes.
int open_regular_file(const char* path)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        // close may change errno, so the saved value is put back after it.
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

void ignore_write_signals()
{
    // Writes then fail with EPIPE or EFBIG, which write_all returns as false.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}
