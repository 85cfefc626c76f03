// fuzz input layout: 1
// An index file through the reader and the check that idxdump and the
// library use: any bytes are either refused with a status and a message
// or give rows whose byte ranges follow each other, read alike from a
// descriptor and from a buffer.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "memory_file.h"
#include "zelko/zelko.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    MemoryFile file = memory_file(bytes, size);
    zelko_index* index = nullptr;
    zelko_error error{};
    zelko_status read = zelko_index_read_fd(file.fd, "fuzz.idx", &index, &error);
    close_memory_file(file);
    zelko_index* from_buffer = nullptr;
    assert(zelko_index_read_buffer(bytes, size, "fuzz.idx", &from_buffer, nullptr) == read);
    zelko_index_close(from_buffer);
    if (read != ZELKO_OK) {
        assert(index == nullptr && error.status == read && std::strncmp(error.message, "fuzz.idx: ", 10) == 0);
        return 0;
    }
    if (zelko_index_check(index, &error) != ZELKO_OK) {
        assert(error.status == ZELKO_DAMAGED_INDEX && std::strlen(error.message) > 10);
        zelko_index_close(index);
        return 0;
    }
    std::int64_t start = 0;
    for (int row = 0; row < ZELKO_ROW_COUNT; ++row) {
        assert(zelko_index_row_start(index, row) == start && zelko_index_row_end(index, row) >= start);
        start = zelko_index_row_end(index, row);
    }
    assert(zelko_index_end(index) == start);
    zelko_index_close(index);
    return 0;
}
