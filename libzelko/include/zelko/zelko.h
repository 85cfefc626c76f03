/* libzelko: reads the files the zelko tools make, as a program that
 * consumes them does: the row index "zelko.idx" with its dictionary
 * "zelko.dic", and the keymap "zelko.kmp". See zelko(3).
 *
 * A C interface, for C99 and C++. The library allocates and frees every
 * object it hands out (zelko_index, zelko_dictionary, zelko_lookup,
 * zelko_keymap); their layout is the library's own. A function that can
 * fail returns a zelko_status and, when the caller passes a zelko_error,
 * fills it with that status and one line of English that names the file
 * concerned. Nothing in the library prints, or ends the process.
 *
 * Threads: every function may be called from several threads at once on
 * different objects. An open zelko_index, zelko_dictionary or zelko_keymap
 * is never changed by the library after it is opened: any number of
 * threads may read it, and look readings up in one dictionary at once,
 * each with its own zelko_lookup. A zelko_lookup is used by one thread at a
 * time. An object is closed by one thread, when no other uses it.
 */
#ifndef ZELKO_ZELKO_H
#define ZELKO_ZELKO_H

#include <stddef.h>
#include <stdint.h>

#define ZELKO_VERSION_MAJOR 2
#define ZELKO_VERSION_MINOR 0
#define ZELKO_VERSION_PATCH 0
#define ZELKO_VERSION_STRING "2.0.0"
/* 20000 for 2.0.0: one number to compare. */
#define ZELKO_VERSION_NUMBER (ZELKO_VERSION_MAJOR * 10000 + ZELKO_VERSION_MINOR * 100 + ZELKO_VERSION_PATCH)

#if defined(__GNUC__)
#define ZELKO_API __attribute__((visibility("default")))
#else
#define ZELKO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of the library that is loaded, "2.0.0": it may be newer than
 * the header a program was built with, never of another major version. */
ZELKO_API const char* zelko_version(void);

/* ------------------------------------------------------------------------
 * Failures */

typedef enum zelko_status {
    ZELKO_OK = 0,
    ZELKO_CANNOT_OPEN = 1,        /* the file cannot be opened (errno's text in the message) */
    ZELKO_NOT_REGULAR_FILE = 2,   /* a directory, a named pipe, a device: refused at once */
    ZELKO_CANNOT_READ = 3,        /* reading failed */
    ZELKO_DAMAGED_INDEX = 4,      /* not 560 bytes, or rows that dicrows never writes */
    ZELKO_STALE_INDEX = 5,        /* the dictionary is not the one the index was made of: run dicrows */
    ZELKO_DAMAGED_DICTIONARY = 6, /* a line breaks a rule of the entry lines, or the file is too large */
    ZELKO_DAMAGED_KEYMAP = 7,     /* bytes that are no keymap */
    ZELKO_BAD_READING = 8,        /* an empty reading, or one cut inside a double-byte character */
    ZELKO_BAD_TEXT = 9,           /* text to convert that is not what it should be */
    ZELKO_NO_ROOM = 10,           /* the result does not fit the room given */
    ZELKO_NO_CONVERTER = 11,      /* the C library has no converter for code page 932 */
    ZELKO_OUT_OF_MEMORY = 12,
    ZELKO_BAD_ARGUMENT = 13       /* a null pointer, a row, key or zelko_match out of range, a name too long */
} zelko_status;

/* A short name of the status, such as "stale index". */
ZELKO_API const char* zelko_status_name(zelko_status status);

#define ZELKO_MESSAGE_SIZE 512

/* What a failed call found: its status, and one line for a person (no
 * newline, NUL-terminated, cut to its room; a control character of a path
 * it quotes written as its escape, such as "\n" or "\x1B"). A call that succeeds leaves
 * it as it was. The layout of this struct stays as it is. */
typedef struct zelko_error {
    zelko_status status;
    char message[ZELKO_MESSAGE_SIZE];
} zelko_error;

/* ------------------------------------------------------------------------
 * The files and their rows */

#define ZELKO_INDEX_FILE_NAME "zelko.idx"
#define ZELKO_DICTIONARY_FILE_NAME "zelko.dic"
#define ZELKO_KEYMAP_FILE_NAME "zelko.kmp"

#define ZELKO_ROW_COUNT 70          /* row 0 is ん, row 69 is あ */
#define ZELKO_BLOCK_SIZE 4096       /* the index counts in blocks of this many bytes */
#define ZELKO_ROW_SIZE_LIMIT 16383  /* bytes of a row but the last row with entries */
#define ZELKO_INDEX_SIZE 560        /* bytes of an index file */
#define ZELKO_ENTRY_LINE_MAX 1023   /* bytes of an entry line, CR LF included */

/* The two Shift-JIS bytes of the row's head kana, or NULL when row is not
 * 0 to ZELKO_ROW_COUNT - 1. Not NUL-terminated. */
ZELKO_API const char* zelko_row_head(int row);

/* The row whose head is the first character of the Shift-JIS text, or -1
 * when the text does not start with one of the 70 heads. */
ZELKO_API int zelko_row_of_reading(const char* reading, size_t size);

/* ------------------------------------------------------------------------
 * The row index, on its own: for a program that shows or checks it. A
 * dictionary opened with zelko_dictionary_open has its own. */

typedef struct zelko_index zelko_index;

/* Opens the index at path, reads it and checks it (zelko_index_check). */
ZELKO_API zelko_status zelko_index_open(const char* path, zelko_index** index, zelko_error* error);

/* Reads an index from fd, from where it stands, without checking its rows:
 * it must hold exactly ZELKO_INDEX_SIZE bytes (at most one more is read, to
 * tell). name is what messages call the file. fd stays open. */
ZELKO_API zelko_status zelko_index_read_fd(int fd, const char* name, zelko_index** index, zelko_error* error);

/* The same from size bytes at bytes. */
ZELKO_API zelko_status zelko_index_read_buffer(const void* bytes, size_t size, const char* name, zelko_index** index,
                                               zelko_error* error);

/* ZELKO_OK when every row is what dicrows writes: SN = EB - SS, RB below
 * 4096, SS the block of the row's start, a row with entries ending after
 * its start and, but for the last row with entries, holding at most
 * ZELKO_ROW_SIZE_LIMIT bytes. Otherwise ZELKO_DAMAGED_INDEX, naming the
 * first row that is not. */
ZELKO_API zelko_status zelko_index_check(const zelko_index* index, zelko_error* error);

/* Frees the index; NULL is allowed. */
ZELKO_API void zelko_index_close(zelko_index* index);

typedef enum zelko_field { ZELKO_SS = 0, ZELKO_EB = 1, ZELKO_SN = 2, ZELKO_RB = 3 } zelko_field;

/* A field of a row as the file holds it; 0 for a row out of range. */
ZELKO_API unsigned zelko_index_field(const zelko_index* index, int row, zelko_field field);

/* Whether the row has entries (SN or RB is not 0). */
ZELKO_API int zelko_index_row_has_entries(const zelko_index* index, int row);

/* The byte range [start, end) of the row in the dictionary: a row starts
 * where the nearest earlier row with entries ends, or at 0; it ends at
 * EB * 4096 + RB, or at its start when it has no entries. */
ZELKO_API int64_t zelko_index_row_start(const zelko_index* index, int row);
ZELKO_API int64_t zelko_index_row_end(const zelko_index* index, int row);

/* Where the last row with entries ends; 0 when no row has entries. */
ZELKO_API int64_t zelko_index_end(const zelko_index* index);

/* ------------------------------------------------------------------------
 * A dictionary opened through its index, and the lookup of a reading */

typedef struct zelko_dictionary zelko_dictionary;

/* Opens the index at index_path and checks it, then opens the dictionary
 * at dictionary_path and reads it whole, as dicrows reads it, to check
 * that the index is the one dicrows makes of it now. Fails with
 * ZELKO_STALE_INDEX where dicrows would make another index, or refuse the
 * dictionary for the order of its rows or their size (the message says to
 * run dicrows); with ZELKO_DAMAGED_DICTIONARY where it would refuse a line
 * by a rule of the entry lines, or the dictionary as too large for the
 * index format. Neither file may be a named pipe or a
 * device: such a file is refused at once (ZELKO_NOT_REGULAR_FILE). On
 * success *dictionary is the caller's to close. */
ZELKO_API zelko_status zelko_dictionary_open(const char* index_path, const char* dictionary_path,
                                             zelko_dictionary** dictionary, zelko_error* error);

/* zelko_dictionary_open on ZELKO_INDEX_FILE_NAME and
 * ZELKO_DICTIONARY_FILE_NAME in directory; "" is the current directory. */
ZELKO_API zelko_status zelko_dictionary_open_in(const char* directory, zelko_dictionary** dictionary,
                                                zelko_error* error);

/* Closes the dictionary; NULL is allowed. Its lookups must be freed first. */
ZELKO_API void zelko_dictionary_close(zelko_dictionary* dictionary);

/* The dictionary's index, valid while it is open. */
ZELKO_API const zelko_index* zelko_dictionary_index(const zelko_dictionary* dictionary);

/* The paths the dictionary was opened with, whole, valid while it is open. */
ZELKO_API const char* zelko_dictionary_path(const zelko_dictionary* dictionary);
ZELKO_API const char* zelko_dictionary_index_path(const zelko_dictionary* dictionary);

typedef struct zelko_lookup zelko_lookup;

typedef enum zelko_match {
    ZELKO_EXACT = 0,  /* the header-text equals the reading */
    ZELKO_PREFIX = 1  /* the header-text starts with the reading */
} zelko_match;

/* A lookup in dictionary, to start as often as wanted. It holds a buffer
 * of about 136 KiB. */
ZELKO_API zelko_status zelko_lookup_create(const zelko_dictionary* dictionary, zelko_lookup** lookup,
                                           zelko_error* error);

/* Frees the lookup; NULL is allowed. */
ZELKO_API void zelko_lookup_free(zelko_lookup* lookup);

/* Starts looking up the size bytes of Shift-JIS text at reading (copied):
 * the entries of the row of its first character, in file order, whose
 * header-text equals it or, with ZELKO_PREFIX, starts with it. A reading
 * that no header can match finds nothing. ZELKO_BAD_READING for an empty
 * reading and for one that ends inside a double-byte character;
 * ZELKO_BAD_ARGUMENT for a match that is neither ZELKO_EXACT nor ZELKO_PREFIX. */
ZELKO_API zelko_status zelko_lookup_start(zelko_lookup* lookup, const char* reading, size_t size, zelko_match match,
                                          zelko_error* error);

/* Moves to the next entry that matches: 1 when there is one, 0 when no
 * more match, -1 on a failure (error says which; the lookup is over). Only
 * the blocks of the reading's row are read, and a few bytes around it;
 * every line of the row is checked as dicrows checks it, and before the
 * first entry is given, the bytes around it too (a line ends just before
 * the row, and the next row's first line starts just after it, or the
 * input ends there), so that a dictionary changed since it was opened
 * fails with ZELKO_STALE_INDEX rather than finding the wrong lines. */
ZELKO_API int zelko_lookup_next(zelko_lookup* lookup, zelko_error* error);

/* The entry zelko_lookup_next moved to: where its line starts in the
 * dictionary, and its header-text (Shift-JIS, *size bytes, not
 * NUL-terminated). Valid until the lookup moves or starts again. */
ZELKO_API int64_t zelko_entry_offset(const zelko_lookup* lookup);
ZELKO_API const char* zelko_entry_header(const zelko_lookup* lookup, size_t* size);

/* The entry's words one after the other, from the first: 1 and the next
 * word in *word and *size (Shift-JIS, not NUL-terminated, possibly empty),
 * or 0 when there are no more. An entry holds any number of words. */
ZELKO_API int zelko_entry_next_word(zelko_lookup* lookup, const char** word, size_t* size);

/* ------------------------------------------------------------------------
 * The keymap */

typedef struct zelko_keymap zelko_keymap;

#define ZELKO_KEY_COUNT 30     /* K00..K14 (keys 0-14), A00..A14 (keys 15-29) */
#define ZELKO_WORDS_PER_KEY 5
#define ZELKO_KEY_WORD_MAX 4   /* bytes of a word */
#define ZELKO_KEYMAP_SIZE_MAX 811

/* Opens the keymap at path and decodes it, trusting none of its bytes:
 * ZELKO_DAMAGED_KEYMAP names what is wrong and where. */
ZELKO_API zelko_status zelko_keymap_open(const char* path, zelko_keymap** keymap, zelko_error* error);

/* The same from fd (from where it stands; it stays open), and from size
 * bytes at bytes; name is what messages call the file. */
ZELKO_API zelko_status zelko_keymap_read_fd(int fd, const char* name, zelko_keymap** keymap, zelko_error* error);
ZELKO_API zelko_status zelko_keymap_read_buffer(const void* bytes, size_t size, const char* name,
                                                zelko_keymap** keymap, zelko_error* error);

/* Frees the keymap; NULL is allowed. */
ZELKO_API void zelko_keymap_close(zelko_keymap* keymap);

/* Whether the G flag is set. */
ZELKO_API int zelko_keymap_g_flag(const zelko_keymap* keymap);

/* The key records in the order of the file: how many, and of each its key
 * and where it starts in the file. */
ZELKO_API int zelko_keymap_record_count(const zelko_keymap* keymap);
ZELKO_API int zelko_keymap_record_key(const zelko_keymap* keymap, int record);
ZELKO_API size_t zelko_keymap_record_offset(const zelko_keymap* keymap, int record);

/* Word 0 to ZELKO_WORDS_PER_KEY - 1 of key: its bytes (Shift-JIS, or a
 * token such as "CR"; *size of them, not NUL-terminated), or NULL when the
 * keymap does not define the key or the arguments are out of range. */
ZELKO_API const char* zelko_keymap_word(const zelko_keymap* keymap, int key, int word, size_t* size);

/* "K00".."K14", "A00".."A14" for key 0 to ZELKO_KEY_COUNT - 1, or NULL. */
ZELKO_API const char* zelko_key_name(int key);

/* The key of a name such as "K03" (upper case), or -1. */
ZELKO_API int zelko_key_named(const char* name);

/* ------------------------------------------------------------------------
 * UTF-8 and Shift-JIS (code page 932). A character that the other side does
 * not hold is an error; zelko(3) lists the few converted one way. */

/* Room that is always enough for the result of size bytes. */
#define ZELKO_SJIS_ROOM(utf8_size) (utf8_size)
#define ZELKO_UTF8_ROOM(sjis_size) (3 * (sjis_size))

/* Converts size bytes of UTF-8 at utf8 into out, which holds room bytes,
 * and sets *written to the bytes of the result (not NUL-terminated; 0 on a
 * failure). ZELKO_BAD_TEXT, naming the byte, for text that is not UTF-8
 * and for a character that Shift-JIS does not hold; ZELKO_NO_ROOM when the
 * result does not fit. */
ZELKO_API zelko_status zelko_utf8_to_sjis(const char* utf8, size_t size, char* out, size_t room, size_t* written,
                                          zelko_error* error);

/* The same the other way: size bytes of Shift-JIS into UTF-8. */
ZELKO_API zelko_status zelko_sjis_to_utf8(const char* sjis, size_t size, char* out, size_t room, size_t* written,
                                          zelko_error* error);

#ifdef __cplusplus
}
#endif

#endif
