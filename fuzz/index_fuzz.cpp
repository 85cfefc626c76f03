// An index file through the reader and the checks that idxdump and the
// library use: any bytes are either refused with a message or give rows
// whose byte ranges follow each other.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "memory_file.h"
#include "zelko/index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    MemoryFile file = memory_file(bytes, size);
    static zelko::Index index;
    zelko::Error error;
    bool read = zelko::read_index(file.fd, index, error);
    close_memory_file(file);
    if (!read || !zelko::check_index(index, error)) {
        assert(std::strlen(error.text) > 0);
        return 0;
    }
    std::int64_t start = 0;
    for (const zelko::IndexRow& row : index.rows) {
        assert(row.start == start && row.end >= row.start);
        start = row.end;
    }
    assert(zelko::index_end(index) == start);
    return 0;
}
