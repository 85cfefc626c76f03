// Where an output file lies: the name given, with the symbolic links at its
// end followed as an open for writing follows them, so that the file the
// links name is the one replaced and the links stay as they are.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

// Links followed at most, as many as the kernel follows in one path.
inline constexpr int OUTPUT_LINK_LIMIT = 40;

// Room for a path or a link's target, terminator included.
inline constexpr int OUTPUT_PATH_ROOM = 4096;

struct OutputPath {
    int directory = -1;              // the directory that holds the file (an O_PATH descriptor)
    char name[OUTPUT_PATH_ROOM] = {};  // the file's name in that directory, without a slash
    bool exists = false;             // something other than a link stands at that name
    bool through_link = false;       // a link was followed to get there
    struct stat file = {};           // what stands there, if it exists
};

// True if a process of the user follower may follow the symbolic link link,
// found in directory: the kernel's protected-symlinks rule, which lets a link
// in a sticky, world-writable directory be followed only by its owner or
// when it belongs to the directory's owner.
bool may_follow_link(const struct stat& link, const struct stat& directory, uid_t follower);

// Finds where target lies, following its trailing links (at most
// OUTPUT_LINK_LIMIT, each only if may_follow_link allows it; the directories
// on the way are the kernel's to resolve). A dangling link gives the name
// that it names, which does not exist yet. Returns false if a link may not
// be followed, the chain is too long, a name is a directory's ("", ".",
// "..") or a directory cannot be reached; then nothing is left open, and
// errno says why.
// Otherwise the caller closes path->directory.
bool find_output_path(const char* target, OutputPath* path);

// True if this process may put a new file where path lies: nothing stands
// there, or a regular file that it may write (access(2): the real user). A
// directory at the name itself passes too: its rename fails later and is
// reported as a failed write. False with errno set.
bool output_may_be_replaced(const OutputPath& path);

// True if the names a and b lie where the same file is replaced: the same
// file (its device and inode) where one exists, else the same name in the
// same directory, whatever links lead there. False if either cannot be
// found: replacing it says why.
bool same_output_file(const char* a, const char* b);
