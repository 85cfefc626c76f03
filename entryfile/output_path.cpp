#include "output_path.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool may_follow_link(const struct stat& link, const struct stat& directory, uid_t follower)
{
    bool sticky_and_open_to_all = (directory.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return link.st_uid == follower || !sticky_and_open_to_all || link.st_uid == directory.st_uid;
}

// Splits path into its directory part ("." when it has none) and its last
// name, each into OUTPUT_PATH_ROOM bytes. Returns false, with errno set,
// if the last name is empty, "." or "..": such a path names a directory
// (or, when empty, nothing), never a file. The caller guarantees that path
// fits in OUTPUT_PATH_ROOM.
static bool split_path(const char* path, char* directory, char* name)
{
    assert(std::strlen(path) < static_cast<std::size_t>(OUTPUT_PATH_ROOM));
    const char* slash = std::strrchr(path, '/');
    const char* last = slash ? slash + 1 : path;
    if (*last == '\0' || std::strcmp(last, ".") == 0 || std::strcmp(last, "..") == 0) {
        errno = *path == '\0' ? ENOENT : EISDIR;
        return false;
    }
    std::size_t kept = !slash ? 0 : slash == path ? 1 : static_cast<std::size_t>(slash - path);
    if (kept == 0)
        std::strcpy(directory, ".");
    else {
        std::memcpy(directory, path, kept);
        directory[kept] = '\0';
    }
    std::strcpy(name, last);
    return true;
}

// Reads the link at name in directory at and moves path to what it names:
// the directory part opened relative to the link's own directory, and the
// last name. Returns the new directory, or -1 with errno set; at is closed
// either way.
static int follow_link(int at, OutputPath* path)
{
    char target[OUTPUT_PATH_ROOM];
    char directory[OUTPUT_PATH_ROOM];
    ssize_t length = readlinkat(at, path->name, target, sizeof target);
    int next = -1;
    if (length >= static_cast<ssize_t>(sizeof target))
        errno = ENAMETOOLONG;
    else if (length == 0)
        errno = ENOENT;
    if (length > 0 && length < static_cast<ssize_t>(sizeof target)) {
        target[length] = '\0';
        if (split_path(target, directory, path->name))
            next = openat(at, directory, O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    int error = errno;
    close(at);
    errno = error;
    return next;
}

bool find_output_path(const char* target, OutputPath* path)
{
    char directory[OUTPUT_PATH_ROOM];
    if (std::strlen(target) >= sizeof directory) {
        errno = ENAMETOOLONG;
        return false;
    }
    if (!split_path(target, directory, path->name))
        return false;
    int at = open(directory, O_PATH | O_DIRECTORY | O_CLOEXEC);
    path->through_link = false;
    for (int links = 0; at >= 0; ++links) {
        struct stat found;
        struct stat holder;
        bool seen = fstatat(at, path->name, &found, AT_SYMLINK_NOFOLLOW) == 0;
        if (!seen && errno != ENOENT)
            break;
        if (!seen || !S_ISLNK(found.st_mode)) {
            path->exists = seen;
            if (seen)
                path->file = found;
            path->directory = at;
            return true;
        }
        if (links == OUTPUT_LINK_LIMIT) {
            errno = ELOOP;
            break;
        }
        if (fstat(at, &holder) != 0)
            break;
        if (!may_follow_link(found, holder, geteuid())) {
            errno = EACCES;
            break;
        }
        at = follow_link(at, path);
        path->through_link = true;
    }
    int error = errno;
    if (at >= 0)
        close(at);
    errno = error;
    return false;
}

bool output_may_be_replaced(const OutputPath& path)
{
    if (!path.exists)
        return true;
    if (S_ISDIR(path.file.st_mode) && !path.through_link)
        return true;
    if (!S_ISREG(path.file.st_mode)) {
        // A device, a pipe, a socket, or a directory that a link names:
        // nothing that a file renamed over it may stand for.
        errno = S_ISDIR(path.file.st_mode) ? EISDIR : EPERM;
        return false;
    }
    return faccessat(path.directory, path.name, W_OK, 0) == 0;
}

bool same_output_file(const char* a, const char* b)
{
    OutputPath first, second;
    if (!find_output_path(a, &first))
        return false;
    bool same = false;
    if (find_output_path(b, &second)) {
        struct stat first_directory, second_directory;
        if (first.exists && second.exists)
            same = first.file.st_dev == second.file.st_dev && first.file.st_ino == second.file.st_ino;
        else if (!first.exists && !second.exists && fstat(first.directory, &first_directory) == 0 &&
                 fstat(second.directory, &second_directory) == 0)
            same = first_directory.st_dev == second_directory.st_dev &&
                   first_directory.st_ino == second_directory.st_ino && std::strcmp(first.name, second.name) == 0;
        close(second.directory);
    }
    close(first.directory);
    return same;
}
