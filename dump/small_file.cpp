/*
 * Loads a file into a caller's fixed buffer, and tells a full buffer from a larger file by trying
 * to read one byte more.
 */
#include "small_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "system_io.h"

static SmallFileRead fail(SmallFile& file, const char* what, int error)
{
    std::snprintf(file.problem, sizeof file.problem, "%s: %s", what, std::strerror(error));
    return SmallFileRead::Failed;
}

SmallFileRead read_small_file(const char* path, unsigned char* bytes, std::size_t capacity, SmallFile& file)
{
    file.size = 0;
    file.problem[0] = '\0';
    int fd = open_regular_file(path);
    if (fd < 0 && errno == EISDIR) {
        std::snprintf(file.problem, sizeof file.problem, "is a directory");
        return SmallFileRead::Failed;
    }
    if (fd < 0)
        return fail(file, "cannot open", errno);
    ssize_t got = read_fully(fd, bytes, capacity);
    unsigned char beyond;
    // With a capacity of 512, a file of 512 bytes gives 0 here and one of 513 gives 1. After a
    // failed first read this is skipped, which keeps its errno.
    ssize_t more = got < 0 ? 0 : read_fully(fd, &beyond, 1);
    // Saved because close may change errno.
    int error = errno;
    close(fd);
    if (got < 0 || more < 0)
        return fail(file, "cannot read", error);
    file.size = static_cast<std::size_t>(got);
    return more > 0 ? SmallFileRead::TooLarge : SmallFileRead::Whole;
}
