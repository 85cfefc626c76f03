#include "source_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "grown_array.h"
#include "system_io.h"

void release_source(SourceBytes& bytes)
{
    unmap_bytes(bytes.data, bytes.mapped);
    bytes = SourceBytes{};
}

int read_whole_file(const char* name, SourceBytes& bytes, bool* opening)
{
    bytes.size = 0;
    bool standard = std::strcmp(name, "-") == 0;
    *opening = true;
    int fd = standard ? 0 : open_regular_file(name);
    if (fd < 0)
        return errno;
    *opening = false;
    struct stat info;
    // A file of known size is read in one read, and one that finds the
    // end, into memory made at once; what grows past that, or comes
    // through a pipe, in steps that double.
    std::size_t room = std::size_t{1} << 16;
    bool known = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    if (known)
        room = static_cast<std::size_t>(info.st_size) + 1;
    if (bytes.mapped < room) {
        release_source(bytes);
        bytes.data = static_cast<char*>(map_bytes(room, known));
        bytes.mapped = room;
    }
    int error = 0;
    for (;;) {
        if (bytes.size == bytes.mapped) {
            bytes.data = static_cast<char*>(grow_mapping(bytes.data, bytes.mapped, bytes.mapped * 2));
            bytes.mapped *= 2;
        }
        ssize_t got = read_some(fd, bytes.data + bytes.size, bytes.mapped - bytes.size);
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0)
            break;
        bytes.size += static_cast<std::size_t>(got);
    }
    // The byte after them is zero, as in memory mapped anew.
    bytes.data[bytes.size] = '\0';
    if (!standard)
        close(fd);
    return error;
}
