#include "replace_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "replace_file_attributes.h"
#include "held_signals.h"
#include "output_path.h"
#include "system_io.h"

// Gives the new file the old one's owner and group, where this process
// may (a run as root that left its own would lock the owner out of the
// next run; else the group alone, where the user is a member of it; else
// the new file keeps its own), its extended attributes, ACLs included, as
// far as the process may set them, and last its permission bits, which
// the umask must not narrow and which a change of owner may have cleared.
// Returns false if the bits cannot be set.
static bool keep_owner_and_mode(int fd, const OutputPath& path)
{
    const struct stat& old = path.file;
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // not a member of that group: the new file keeps its own
    }
    keep_attributes(fd, path);
    return fchmod(fd, old.st_mode & 0777) == 0;
}

// Creates a temporary file beside path's file, named "<name>.<pid>-<N>.tmp"
// for the first N from 0 that is free, the name cut short where that would
// pass NAME_MAX, and puts its name in temporary (room bytes). Never opens
// what another process planted at the name, file or link. Returns the
// descriptor, or -1 with errno set and no file left.
static int create_temporary(const OutputPath& path, char* temporary, std::size_t room)
{
    // mkstemp would give mode 0600; a new output file should get 0666 less
    // the umask like any other new file, so the unique name is made here. An
    // existing file's bits are kept, and the new file is never wider first.
    bool keeps_mode = path.exists && S_ISREG(path.file.st_mode);
    mode_t mode = keeps_mode ? path.file.st_mode & 0777 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A name that fits its directory keeps a temporary name that fits.
        char suffix[48];
        int suffix_length = std::snprintf(suffix, sizeof suffix, ".%ld-%d.tmp", static_cast<long>(getpid()), attempt);
        std::size_t kept = std::strlen(path.name);
        if (kept + static_cast<std::size_t>(suffix_length) > NAME_MAX)
            kept = NAME_MAX - static_cast<std::size_t>(suffix_length);
        int length = std::snprintf(temporary, room, "%.*s%s", static_cast<int>(kept), path.name, suffix);
        if (length < 0 || static_cast<std::size_t>(length) >= room) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int fd = openat(path.directory, temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 && keeps_mode && !keep_owner_and_mode(fd, path)) {
            int error = errno;
            close(fd);
            unlinkat(path.directory, temporary, 0);
            errno = error;
            return -1;
        }
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Syncs the directory, so that the rename outlives a crash. A failure is not
// reported: the new file is in place and seen by every reader.
static void sync_directory(int directory)
{
    int fd = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// The ending signals are held from before the temporary file exists until
// it is renamed or removed; one that came in meanwhile leaves the old file
// and then ends the process.
ReplaceResult replace_file(const char* target, const unsigned char* bytes, std::size_t size)
{
    HeldSignals held;
    hold_ending_signals(&held);
    ReplacingFile file;
    ReplaceResult result = begin_replacing(target, &file);
    if (result == ReplaceResult::Replaced) {
        write_replacing(&file, bytes, size);
        result = finish_replacing(&file, held, true);
    }
    release_ending_signals(held);
    return result;
}

ReplaceResult begin_replacing(const char* target, ReplacingFile* file)
{
    file->fd = -1;
    file->error = 0;
    if (!find_output_path(target, &file->path))
        return ReplaceResult::CannotCreate;
    if (output_may_be_replaced(file->path))
        file->fd = create_temporary(file->path, file->temporary, sizeof file->temporary);
    if (file->fd < 0) {
        int error = errno;
        close(file->path.directory);
        errno = error;
        return ReplaceResult::CannotCreate;
    }
    return ReplaceResult::Replaced;
}

void write_replacing(ReplacingFile* file, const void* bytes, std::size_t size)
{
    if (file->error == 0 && !write_all(file->fd, bytes, size))
        file->error = errno != 0 ? errno : EIO;
}

bool complete_replacing(ReplacingFile* file)
{
    if (file->error == 0 && fsync(file->fd) != 0)
        file->error = errno;
    if (close(file->fd) != 0 && file->error == 0)
        file->error = errno != 0 ? errno : EIO;
    file->fd = -1;
    return file->error == 0;
}

ReplaceResult finish_replacing(ReplacingFile* file, const HeldSignals& held, bool keep)
{
    bool written = keep && file->error == 0;
    if (file->fd >= 0) {
        written = written && fsync(file->fd) == 0;
        written = close(file->fd) == 0 && written;
        file->fd = -1;
    }
    if (written && !ending_signal_waiting(held) &&
        renameat(file->path.directory, file->temporary, file->path.directory, file->path.name) == 0) {
        sync_directory(file->path.directory);
        close(file->path.directory);
        return ReplaceResult::Replaced;
    }
    int error = file->error != 0 ? file->error : errno;
    unlinkat(file->path.directory, file->temporary, 0);
    close(file->path.directory);
    errno = error;
    return ReplaceResult::CannotWrite;
}
