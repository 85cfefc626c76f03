/*
 * Checks the type of a file on the descriptor already open, not on the path, so that the answer
 * holds for the very file read later. The caller owns an accepted descriptor and closes it after
 * read_small.
 */
#include "small_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "failure.h"
#include "system_io.h"

namespace zelko {

zelko_status open_input(const char* path, int& fd, zelko_error* error)
{
    fd = -1;
    int opened = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (opened < 0)
        return fail(error, ZELKO_CANNOT_OPEN, "%s: cannot open: %s", path, std::strerror(errno));
    struct stat info;
    zelko_status status = ZELKO_OK;
    if (fstat(opened, &info) != 0)
        status = fail(error, ZELKO_CANNOT_READ, "%s: cannot read: %s", path, std::strerror(errno));
    else if (S_ISDIR(info.st_mode))
        status = fail(error, ZELKO_NOT_REGULAR_FILE, "%s: is a directory", path);
    else if (!S_ISREG(info.st_mode))  // a lookup reads at offsets, which a pipe or a device has not
        status = fail(error, ZELKO_NOT_REGULAR_FILE, "%s: is no regular file", path);
    // The message is already made here, before close, which may change errno.
    if (status != ZELKO_OK) {
        close(opened);
        return status;
    }
    fd = opened;
    return ZELKO_OK;
}

SmallRead read_small(int fd, const char* name, unsigned char* bytes, std::size_t capacity, std::size_t& size,
                     zelko_error* error)
{
    size = 0;
    ssize_t got = read_fully(fd, bytes, capacity);
    unsigned char beyond;
    // After a failed first read the second is skipped, so errno still tells of the first.
    ssize_t more = got < 0 ? 0 : read_fully(fd, &beyond, 1);
    if (got < 0 || more < 0) {
        fail(error, ZELKO_CANNOT_READ, "%s: cannot read: %s", name, std::strerror(errno));
        return SmallRead::Failed;
    }
    // With capacity 4, a file of five bytes gives got 4 and more 1: size is 4 and the result
    // TooLarge.
    size = static_cast<std::size_t>(got);
    return more > 0 ? SmallRead::TooLarge : SmallRead::Whole;
}

}  // namespace zelko
