#include "keymap_print.h"

#include "text.h"

// The widest quoted word that needs no escapes: two double-byte characters.
// Narrower words are padded to it, so the words of all lines stand in columns.
static constexpr int QUOTED_WORD_COLUMNS = 6;

void print_keymap(const zelko::Keymap& keymap, std::FILE* out)
{
    std::fprintf(out, "G flag: %s\n", keymap.g_flag ? "set" : "clear");
    std::fprintf(out, "key records: %d\n", keymap.count);
    for (int r = 0; r < keymap.count; ++r) {
        const zelko::KeyRecord& record = keymap.records[r];
        std::fprintf(out, "%s", zelko::key_name(record.key));
        for (int w = 0; w < zelko::WORDS_PER_KEY; ++w) {
            char shown[shown_size(zelko::KEY_WORD_MAX)];
            Shown word = show_sjis(reinterpret_cast<const char*>(record.words[w].bytes), record.words[w].length,
                                   shown, Quoting::Escaped);
            int columns = 2 + static_cast<int>(word.columns);
            std::fprintf(out, "  \"%s\"", shown);
            if (w + 1 < zelko::WORDS_PER_KEY && columns < QUOTED_WORD_COLUMNS)
                std::fprintf(out, "%*s", QUOTED_WORD_COLUMNS - columns, "");
        }
        std::fprintf(out, "\n");
    }
}
