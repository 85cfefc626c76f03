// A dictionary inside the library: its descriptor, its index, and the
// paths its messages name.
#pragma once

#include "failure.h"
#include "index_read.h"
#include "zelko/zelko.h"

struct zelko_dictionary {
    int fd = -1;
    zelko_index index;
    char* path = nullptr;  // whole, for delete[]
    char* index_path = nullptr;
};

namespace zelko {

// Opens and checks the index, opens the dictionary and checks it against
// the index as dicrows reads it. On failure nothing is left open.
zelko_status open_dictionary(const char* index_path, const char* dictionary_path, zelko_dictionary& dictionary,
                             zelko_error* error);

}  // namespace zelko
