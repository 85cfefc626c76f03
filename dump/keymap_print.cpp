#include "keymap_print.h"

#include "text.h"

// The widest quoted word that needs no escapes: two double-byte characters.
// Narrower words are padded to it, so the words of all lines stand in columns.
static constexpr int QUOTED_WORD_COLUMNS = 6;

void print_keymap(const zelko_keymap* keymap, std::FILE* out)
{
    std::fprintf(out, "G flag: %s\n", zelko_keymap_g_flag(keymap) ? "set" : "clear");
    int count = zelko_keymap_record_count(keymap);
    std::fprintf(out, "key records: %d\n", count);
    for (int r = 0; r < count; ++r) {
        int key = zelko_keymap_record_key(keymap, r);
        std::fprintf(out, "%s", zelko_key_name(key));
        for (int w = 0; w < ZELKO_WORDS_PER_KEY; ++w) {
            char shown[shown_size(ZELKO_KEY_WORD_MAX)];
            std::size_t size = 0;
            const char* bytes = zelko_keymap_word(keymap, key, w, &size);
            Shown word = show_sjis(bytes, size, shown, Quoting::Escaped);
            int columns = 2 + static_cast<int>(word.columns);
            std::fprintf(out, "  \"%s\"", shown);
            if (w + 1 < ZELKO_WORDS_PER_KEY && columns < QUOTED_WORD_COLUMNS)
                std::fprintf(out, "%*s", QUOTED_WORD_COLUMNS - columns, "");
        }
        std::fprintf(out, "\n");
    }
}
