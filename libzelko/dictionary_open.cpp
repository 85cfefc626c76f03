// A dictionary opened through its index, refused when the index is stale.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "dictionary_line.h"
#include "dictionary_read.h"
#include "entry_line.h"
#include "failure.h"
#include "small_file.h"
#include "zelko/dictionary.h"

namespace zelko {

static_assert(ENTRY_LINE_MAX == LONGEST_LINE);
static_assert(std::string_view(DICTIONARY_FILE_NAME) == ::DICTIONARY_FILE_NAME);
// The most words a line can hold: ":" a kana ";" then slashes around one-byte words.
static_assert(ENTRY_WORDS_MAX == (LONGEST_LINE - 2 - 5) / 2);

// A copy of path for later messages, cut to the room.
static void keep_path(char (&kept)[PATH_SHOWN_MAX], const char* path)
{
    std::snprintf(kept, sizeof kept, "%s", path);
}

// True when the bytes at the end of the index, up to the end of the file,
// are no entry line the index builder would have taken: a Ctrl-Z ends the
// input before another line is complete (a partial line before it is not
// taken). Reads at most one line's room.
static bool nothing_after(const Dictionary& dictionary, std::int64_t size, bool& ok, Error& error)
{
    char tail[LONGEST_LINE + 1];
    std::size_t want = size - dictionary.end < std::int64_t{sizeof tail} ? static_cast<std::size_t>(size - dictionary.end)
                                                                       : sizeof tail;
    ssize_t got = read_dictionary_at(dictionary.fd, tail, want, dictionary.end);
    if (got < 0) {
        ok = fail(error, "%s: cannot read: %s", dictionary.dictionary_path, std::strerror(errno));
        return false;
    }
    ok = true;
    return find_line_end(tail, static_cast<std::size_t>(got)).kind == LineEnd::Kind::EndMark;
}

bool open_dictionary(const char* index_path, const char* dictionary_path, Dictionary& dictionary, Error& error)
{
    dictionary = Dictionary{};
    keep_path(dictionary.index_path, index_path);
    keep_path(dictionary.dictionary_path, dictionary_path);
    if (!open_index(index_path, dictionary.index, error))
        return fail_in(error, index_path);
    dictionary.end = index_end(dictionary.index);
    if (!open_input(dictionary_path, dictionary.fd, error))
        return fail_in(error, dictionary_path);

    struct stat info;
    if (fstat(dictionary.fd, &info) != 0) {
        fail(error, "%s: cannot read: %s", dictionary_path, std::strerror(errno));
        close_dictionary(dictionary);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {  // a lookup reads at offsets, which a pipe has not
        fail(error, "%s: is no regular file", dictionary_path);
        close_dictionary(dictionary);
        return false;
    }
    std::int64_t size = info.st_size;
    bool ok = true;
    if (size < dictionary.end)
        ok = fail(error, "%s does not describe %s: its rows end at offset %lld, but the dictionary is %lld bytes long; "
                  "run dicrows again", index_path, dictionary_path, static_cast<long long>(dictionary.end),
                  static_cast<long long>(size));
    else if (size > dictionary.end && !nothing_after(dictionary, size, ok, error) && ok)
        ok = fail(error, "%s does not describe %s: its rows end at offset %lld, but the dictionary's lines go on "
                  "after it; run dicrows again", index_path, dictionary_path, static_cast<long long>(dictionary.end));
    if (!ok)
        close_dictionary(dictionary);
    return ok;
}

bool open_dictionary_in(const char* directory, Dictionary& dictionary, Error& error)
{
    char index_path[PATH_MAX];
    char dictionary_path[PATH_MAX];
    int index_length = std::snprintf(index_path, sizeof index_path, "%s/%s", directory, INDEX_FILE_NAME);
    int dictionary_length = std::snprintf(dictionary_path, sizeof dictionary_path, "%s/%s", directory, DICTIONARY_FILE_NAME);
    if (index_length < 0 || dictionary_length < 0 || static_cast<std::size_t>(dictionary_length) >= sizeof dictionary_path ||
        static_cast<std::size_t>(index_length) >= sizeof index_path)
        return fail(error, "%s: the name of the directory is too long", directory);
    return open_dictionary(index_path, dictionary_path, dictionary, error);
}

void close_dictionary(Dictionary& dictionary)
{
    if (dictionary.fd >= 0)
        close(dictionary.fd);
    dictionary.fd = -1;
}

}  // namespace zelko
