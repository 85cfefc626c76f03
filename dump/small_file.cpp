#include "small_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reads until count bytes are in or the file ends: the bytes read, or -1.
static long read_fully(int fd, unsigned char* bytes, std::size_t count)
{
    std::size_t got = 0;
    while (got < count) {
        ssize_t n = read(fd, bytes + got, count - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

static SmallFileRead fail(SmallFile& file, const char* what, int error)
{
    std::snprintf(file.problem, sizeof file.problem, "%s: %s", what, std::strerror(error));
    return SmallFileRead::Failed;
}

SmallFileRead read_small_file(const char* path, unsigned char* bytes, std::size_t capacity, SmallFile& file)
{
    file.size = 0;
    file.problem[0] = '\0';
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(file, "cannot open", errno);
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        std::snprintf(file.problem, sizeof file.problem, "is a directory");
        return SmallFileRead::Failed;
    }
    long got = read_fully(fd, bytes, capacity);
    unsigned char beyond;
    long more = got < 0 ? 0 : read_fully(fd, &beyond, 1);
    int error = errno;
    close(fd);
    if (got < 0 || more < 0)
        return fail(file, "cannot read", error);
    file.size = static_cast<std::size_t>(got);
    return more > 0 ? SmallFileRead::TooLarge : SmallFileRead::Whole;
}
