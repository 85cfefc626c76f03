/*
 * Wraps the input bytes in an anonymous memory file that can be read by descriptor or by path.
 */
#include "memory_file.h"

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#include "system_io.h"

MemoryFile memory_file(const std::uint8_t* bytes, std::size_t size)
{
    MemoryFile file;
    file.fd = memfd_create("fuzz-input", MFD_CLOEXEC);
    if (file.fd < 0 || !write_all(file.fd, bytes, size) || lseek(file.fd, 0, SEEK_SET) != 0)
        std::abort();
    // The path goes through the descriptor, so it stops working once that is closed.
    std::snprintf(file.path, sizeof file.path, "/proc/self/fd/%d", file.fd);
    return file;
}

void close_memory_file(MemoryFile& file)
{
    close(file.fd);
    file.fd = -1;
}
