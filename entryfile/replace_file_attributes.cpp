#include "replace_file_attributes.h"

#include <cstdio>
#include <cstring>
#include <sys/xattr.h>

// Room for the names of a file's attributes and for one value; a file with
// more is kept as far as they fit.
static constexpr std::size_t NAMES_ROOM = 16384;
static constexpr std::size_t VALUE_ROOM = 65536;

void keep_attributes(int fd, const OutputPath& path)
{
    // The attributes are read by the name in the directory that the path
    // holds open: /proc names that directory's descriptor, and the l-calls
    // follow no link at the name.
    char at[OUTPUT_PATH_ROOM + 32];
    int length = std::snprintf(at, sizeof at, "/proc/self/fd/%d/%s", path.directory, path.name);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof at)
        return;
    static char names[NAMES_ROOM];
    static char value[VALUE_ROOM];
    ssize_t listed = llistxattr(at, names, sizeof names);
    if (listed <= 0)
        return;
    for (ssize_t i = 0; i < listed; i += static_cast<ssize_t>(std::strlen(names + i)) + 1) {
        const char* name = names + i;
        ssize_t size = lgetxattr(at, name, value, sizeof value);
        if (size < 0)
            continue;
        if (fsetxattr(fd, name, value, static_cast<std::size_t>(size), 0) != 0) {
            // not this process's to set (a security or trusted attribute): passed over
        }
    }
}
