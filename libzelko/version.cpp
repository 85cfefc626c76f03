// The version of the library and the names of its statuses.
#include "zelko/zelko.h"

extern "C" {

const char* zelko_version(void)
{
    return ZELKO_VERSION_STRING;
}

// Gives a status its fixed English name, a string literal that lives as long as the program, so
// the caller must not free it.
const char* zelko_status_name(zelko_status status)
{
    switch (status) {
    case ZELKO_OK:
        return "ok";
    case ZELKO_CANNOT_OPEN:
        return "cannot open";
    case ZELKO_NOT_REGULAR_FILE:
        return "not a regular file";
    case ZELKO_CANNOT_READ:
        return "cannot read";
    case ZELKO_DAMAGED_INDEX:
        return "damaged index";
    case ZELKO_STALE_INDEX:
        return "stale index";
    case ZELKO_DAMAGED_DICTIONARY:
        return "damaged dictionary line";
    case ZELKO_DAMAGED_KEYMAP:
        return "damaged keymap";
    case ZELKO_BAD_READING:
        return "bad reading";
    case ZELKO_BAD_TEXT:
        return "bad text";
    case ZELKO_NO_ROOM:
        return "no room";
    case ZELKO_NO_CONVERTER:
        return "no converter";
    case ZELKO_OUT_OF_MEMORY:
        return "out of memory";
    case ZELKO_BAD_ARGUMENT:
        return "bad argument";
    }
    // Reached by a value that matches no case, such as a number cast to zelko_status, so the
    // result is never null. As the switch has no default, a compiler can warn of an enumerator
    // without a case.
    return "unknown status";
}

}  // extern "C"
