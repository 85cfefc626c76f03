/*
 * Reads a named file or standard input to its end, growing the string before each read and cutting
 * it back to what came.
 */
#include "source_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "system_io.h"

int read_whole_file(const char* name, std::string& bytes, bool* opening)
{
    bool standard = std::strcmp(name, "-") == 0;
    *opening = true;
    int fd = standard ? 0 : open_regular_file(name);
    if (fd < 0)
        return errno;
    *opening = false;
    struct stat info;
    std::size_t chunk = 1 << 16;
    // A 100-byte file gets a chunk of 101: the first read can bring it all, the second finds the
    // end. Pipes and empty files keep 64 KiB.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        chunk = static_cast<std::size_t>(info.st_size) + 1;  // one read, and one that finds the end
    bytes.clear();
    int error = 0;
    for (;;) {
        std::size_t size = bytes.size();
        bytes.resize(size + chunk);
        ssize_t got = read_some(fd, bytes.data() + size, chunk);
        if (got < 0) {
            // Saved at once, as close may change errno.
            error = errno;
            bytes.resize(size);
            break;
        }
        bytes.resize(size + static_cast<std::size_t>(got));
        if (got == 0)
            break;
        chunk = 1 << 16;
    }
    if (!standard)
        close(fd);
    return error;
}
