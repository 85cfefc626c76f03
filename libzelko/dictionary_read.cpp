/*
 * Tells the hook, when one is set, the range asked for, then reads it without using the file
 * position.
 */
#include "dictionary_read.h"

#include "system_io.h"

namespace zelko {

DictionaryReadHook dictionary_read_hook = nullptr;

ssize_t read_dictionary_at(int fd, void* bytes, std::size_t count, std::int64_t offset)
{
    if (dictionary_read_hook)
        dictionary_read_hook(offset, count);
    return read_fully_at(fd, bytes, count, static_cast<off_t>(offset));
}

}  // namespace zelko
