#include "small_file.h"

#include <cerrno>
#include <cstring>

#include "failure.h"
#include "system_io.h"

namespace zelko {

bool open_input(const char* path, int& fd, Error& error)
{
    fd = open_regular_file(path);
    if (fd >= 0)
        return true;
    if (errno == EISDIR)
        return fail(error, "is a directory");
    return fail(error, "cannot open: %s", std::strerror(errno));
}

SmallRead read_small(int fd, unsigned char* bytes, std::size_t capacity, std::size_t& size, Error& error)
{
    size = 0;
    ssize_t got = read_fully(fd, bytes, capacity);
    unsigned char beyond;
    ssize_t more = got < 0 ? 0 : read_fully(fd, &beyond, 1);
    if (got < 0 || more < 0) {
        fail(error, "cannot read: %s", std::strerror(errno));
        return SmallRead::Failed;
    }
    size = static_cast<std::size_t>(got);
    return more > 0 ? SmallRead::TooLarge : SmallRead::Whole;
}

}  // namespace zelko
