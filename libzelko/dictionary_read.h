// Every read of a dictionary's bytes goes through one function, so that a
// test can see which bytes a lookup asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace zelko {

// Called before each read with the range it asks for; null but in tests.
using DictionaryReadHook = void (*)(std::int64_t offset, std::size_t count);
extern DictionaryReadHook dictionary_read_hook;

// Reads count bytes at offset of the dictionary open as fd: the bytes
// read (fewer only at the end of the file), or -1 with errno set.
ssize_t read_dictionary_at(int fd, void* bytes, std::size_t count, std::int64_t offset);

}  // namespace zelko
