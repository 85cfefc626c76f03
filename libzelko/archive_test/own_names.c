/* A consumer whose own globals bear the names of the library's inner
 * tables and functions, built as C and as C++ (where find_key is the same
 * mangled name as the library's). Linked with the library, static or
 * shared, each side keeps its own: the library's answers come out right,
 * and so do the consumer's. */
#include <stdio.h>

#include <zelko/zelko.h>

/* Declared extern first: a const global of C++ is otherwise its file's own. */
extern const char KANA_ROWS[2][3];
extern const char* const SPECIAL_TOKENS[1];
extern const int KEY_TABLE, DICTIONARY_RULES, DEFINITION_RULES, PUNCTUATION_SET, KANA_KEY_CHARS,
    ALPHANUMERIC_KEY_CHARS;
const char KANA_ROWS[2][3] = {"x", "y"};
const char* const SPECIAL_TOKENS[1] = {"mine"};
const int KEY_TABLE = 1, DICTIONARY_RULES = 2, DEFINITION_RULES = 3, PUNCTUATION_SET = 4, KANA_KEY_CHARS = 5,
          ALPHANUMERIC_KEY_CHARS = 6;

int find_key(const char* name);
int row_of(const char* key);
int find_key(const char* name)
{
    return name[0] == 'K' ? 42 : 0;
}
int row_of(const char* key)
{
    return key[0] == 'x' ? 43 : 0;
}

int main(void)
{
    /* One key record, K00: the tokens CR and SP, then 、 。 ー. */
    static const unsigned char keymap[] = {1, 0, 0, 2, 'C', 'R', 2, 'S', 'P', 2, 0x81, 0x41, 2, 0x81, 0x42,
                                           2, 0x81, 0x5B};
    zelko_keymap* decoded = NULL;
    zelko_error error;
    size_t size = 0;
    const char* word;
    if (zelko_keymap_read_buffer(keymap, sizeof keymap, "buffer", &decoded, &error) != ZELKO_OK) {
        printf("%s\n", error.message);
        return 1;
    }
    word = zelko_keymap_word(decoded, 0, 1, &size);
    printf("library: K03 is key %d, A14 key %d; か heads row %d; K00's second word is %.*s\n",
           zelko_key_named("K03"), zelko_key_named("A14"), zelko_row_of_reading("\x82\xA9", 2), (int)size,
           word ? word : "");
    printf("own: %s %s %d %d %d\n", KANA_ROWS[1], SPECIAL_TOKENS[0], KEY_TABLE + DICTIONARY_RULES + DEFINITION_RULES +
           PUNCTUATION_SET + KANA_KEY_CHARS + ALPHANUMERIC_KEY_CHARS, find_key("K03"), row_of("x"));
    zelko_keymap_close(decoded);
    return 0;
}
