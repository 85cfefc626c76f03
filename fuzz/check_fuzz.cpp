// fuzz input layout: 2
// zelkocheck's whole pass over one file, dictionary or definition, with
// or without --room (the first byte of the input chooses), with every
// error reported: any bytes must give a report, never a crash or a hang.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "file_check.h"
#include "memory_file.h"
#include "output.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The report is not looked at; writing it must still work.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size == 0)
        return 0;
    FileKind kind = bytes[0] & 1 ? FileKind::Definition : FileKind::Dictionary;
    bool room_each = (bytes[0] & 2) != 0;  // --room
    MemoryFile file = memory_file(bytes + 1, size - 1);
    FileOutcome outcome = check_file(file.path, kind, 0, room_each);
    close_memory_file(file);
    assert(!outcome.unreadable && outcome.errors >= 0 && outcome.warnings >= 0);
    flush_output();
    return 0;
}
