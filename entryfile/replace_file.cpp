#include "replace_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "system_io.h"

ReplaceResult replace_file(const char* target, const unsigned char* bytes, std::size_t size)
{
    // mkstemp would give mode 0600; an output file should get 0666 less the
    // umask like any other new file, so the unique name is made here.
    char temporary[4096];
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        int length = std::snprintf(temporary, sizeof temporary, "%s.%ld-%d.tmp", target,
                                   static_cast<long>(getpid()), attempt);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof temporary)
            return ReplaceResult::CannotCreate;
        fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return ReplaceResult::CannotCreate;
    }
    if (fd < 0)
        return ReplaceResult::CannotCreate;

    bool written = write_all(fd, bytes, size) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (written && std::rename(temporary, target) == 0)
        return ReplaceResult::Replaced;
    unlink(temporary);
    return ReplaceResult::CannotWrite;
}
