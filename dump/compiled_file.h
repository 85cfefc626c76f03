// Reading a compiled file for the dump programs: they read it as a
// consuming program does, through the library, from a descriptor, so that
// standard input serves as well as a name.
#pragma once

#include "file_refusal.h"
#include "option_parse.h"
#include "zelko/zelko.h"

// The library's reader of one kind of compiled file, zelko_index_read_fd or
// zelko_keymap_read_fd.
template <typename Handle>
using CompiledFileReader = zelko_status (*)(int fd, const char* name, Handle** handle, zelko_error* error);

// Opens path ("-": standard input) for reading: the descriptor, or -1
// after saying why, with status set.
int open_compiled_file(const char* program, const char* path, int& status);

// Closes what open_compiled_file opened; standard input stays open.
void close_compiled_file(int fd);

// Reads the file at path ("-": standard input) with read, without checking
// it further: the handle, or null after saying why, with status set.
template <typename Handle>
Handle* read_compiled_file(const char* program, const char* path, CompiledFileReader<Handle> read, int& status)
{
    int fd = open_compiled_file(program, path, status);
    if (fd < 0)
        return nullptr;
    Handle* handle = nullptr;
    zelko_error error;
    if (read(fd, shown_name(path), &handle, &error) != ZELKO_OK)
        status = refuse_library_error(program, error);
    close_compiled_file(fd);
    return handle;
}
