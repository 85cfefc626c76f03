/* An example of libzelko, in the current directory: looks up the entries
 * of zelko.dic whose reading starts with READING, through zelko.idx, and
 * shows the G flag of zelko.kmp and the five words of KEY.
 *
 * Build: cc -std=c99 zelko_example.c $(pkg-config --cflags --libs zelko)
 * Run:   ./a.out わか K01
 */
#include <stdio.h>
#include <string.h>

#include <zelko/zelko.h>

/* Prints Shift-JIS text as UTF-8. */
static void print_text(const char* bytes, size_t size)
{
    char utf8[ZELKO_UTF8_ROOM(ZELKO_ENTRY_LINE_MAX)];
    size_t written = 0;
    zelko_error error;
    if (zelko_sjis_to_utf8(bytes, size, utf8, sizeof utf8, &written, &error) == ZELKO_OK)
        fwrite(utf8, 1, written, stdout);
    else
        printf("(%s)", error.message);
}

/* Prints each entry whose reading starts with the UTF-8 text reading. */
static int print_entries(const char* reading)
{
    zelko_dictionary* dictionary = NULL;
    zelko_lookup* lookup = NULL;
    zelko_error error;
    char sjis[ZELKO_SJIS_ROOM(ZELKO_ENTRY_LINE_MAX)];
    size_t size = 0;
    int step = -1;
    if (zelko_dictionary_open(ZELKO_INDEX_FILE_NAME, ZELKO_DICTIONARY_FILE_NAME, &dictionary, &error) == ZELKO_OK &&
        zelko_lookup_create(dictionary, &lookup, &error) == ZELKO_OK &&
        zelko_utf8_to_sjis(reading, strlen(reading), sjis, sizeof sjis, &size, &error) == ZELKO_OK &&
        zelko_lookup_start(lookup, sjis, size, ZELKO_PREFIX, &error) == ZELKO_OK) {
        while ((step = zelko_lookup_next(lookup, &error)) == 1) {
            const char* text = zelko_entry_header(lookup, &size);
            print_text(text, size);
            printf(":");
            while (zelko_entry_next_word(lookup, &text, &size)) {
                printf(" ");
                print_text(text, size);
            }
            printf("\n");
        }
    }
    zelko_lookup_free(lookup);
    zelko_dictionary_close(dictionary);
    if (step < 0) {
        fprintf(stderr, "%s (%s)\n", error.message, zelko_status_name(error.status));
        return 0;
    }
    return 1;
}

/* Prints the G flag and the words of the key named name, such as "K01". */
static int print_key(const char* name)
{
    zelko_keymap* keymap = NULL;
    zelko_error error;
    int key = zelko_key_named(name);
    int word;
    if (zelko_keymap_open(ZELKO_KEYMAP_FILE_NAME, &keymap, &error) != ZELKO_OK) {
        fprintf(stderr, "%s\n", error.message);
        return 0;
    }
    printf("G flag: %s\n", zelko_keymap_g_flag(keymap) ? "set" : "clear");
    if (key < 0) {
        fprintf(stderr, "%s: no such key\n", name);
    } else if (!zelko_keymap_word(keymap, key, 0, NULL)) {
        printf("%s: not defined\n", name);
    } else {
        printf("%s:", zelko_key_name(key));
        for (word = 0; word < ZELKO_WORDS_PER_KEY; ++word) {
            size_t size = 0;
            const char* bytes = zelko_keymap_word(keymap, key, word, &size);
            printf(" ");
            print_text(bytes, size);
        }
        printf("\n");
    }
    zelko_keymap_close(keymap);
    return key >= 0;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s READING KEY\n", argv[0]);
        return 2;
    }
    return print_entries(argv[1]) && print_key(argv[2]) ? 0 : 1;
}
