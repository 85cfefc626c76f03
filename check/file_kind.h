// The two kinds of file the checks know, and the kind a file's name tells.
#pragma once

#include <cstring>

enum class FileKind { Dictionary, Definition };

// A definition for a name ending in .def, a dictionary for any other.
inline FileKind kind_of_name(const char* name)
{
    std::size_t length = std::strlen(name);
    return length >= 4 && std::strcmp(name + length - 4, ".def") == 0 ? FileKind::Definition : FileKind::Dictionary;
}
