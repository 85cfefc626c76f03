/*
 * The dot and the ending are tested apart; only a name that passes both is returned unchanged.
 */
#include "def_name.h"

#include <cstring>

std::string resolve_def_name(const char* name)
{
    std::size_t length = std::strlen(name);
    bool has_dot = false;
    for (std::size_t at = length; at > 0; --at) {
        char c = name[at - 1];
        if (c == '\\' || c == ':')
            break;
        if (c == '.')
            has_dot = true;
    }
    std::string resolved(name, length);
    // The length test must come first: for "de" the pointer would fall before the string.
    bool ends_in_def = length >= 3 && std::memcmp(name + length - 3, "def", 3) == 0;
    if (!has_dot || !ends_in_def)
        resolved += ".def";
    return resolved;
}
