// An example of libzelko, in the current directory: looks up the entries of
// zelko.dic whose reading starts with READING, through zelko.idx, and
// shows the G flag of zelko.kmp and the five words of KEY.
//
// Build: c++ -std=c++17 zelko_example.cpp $(pkg-config --cflags --libs zelko)
// Run:   ./a.out わか K01
#include <cstdio>
#include <cstring>

#include <zelko/zelko.h>

// Prints Shift-JIS text as UTF-8.
static void print_text(const char* bytes, std::size_t size)
{
    char utf8[zelko::utf8_room(zelko::ENTRY_LINE_MAX)];
    std::size_t written = 0;
    zelko::Error error;
    if (zelko::sjis_to_utf8(bytes, size, utf8, sizeof utf8, written, error))
        std::fwrite(utf8, 1, written, stdout);
    else
        std::printf("(%s)", error.text);
}

// Prints each entry whose reading starts with the UTF-8 text reading.
static bool print_entries(const char* reading)
{
    // The dictionary, the lookup and the entry hold buffers too large for a
    // small stack.
    static zelko::Dictionary dictionary;
    static zelko::Lookup lookup;
    static zelko::Entry entry;
    zelko::Error error;
    if (!zelko::open_dictionary(zelko::INDEX_FILE_NAME, zelko::DICTIONARY_FILE_NAME, dictionary, error)) {
        std::fprintf(stderr, "%s\n", error.text);
        return false;
    }
    char sjis[zelko::ENTRY_LINE_MAX];
    std::size_t size = 0;
    bool ok = zelko::utf8_to_sjis(reading, std::strlen(reading), sjis, sizeof sjis, size, error) &&
              zelko::start_lookup(dictionary, sjis, size, zelko::Match::Prefix, lookup, error);
    zelko::Step step = ok ? zelko::Step::Entry : zelko::Step::Failed;
    while (ok && (step = zelko::next_entry(lookup, entry, error)) == zelko::Step::Entry) {
        print_text(entry.header.bytes, entry.header.size);
        std::printf(":");
        for (int w = 0; w < entry.word_count; ++w) {
            std::printf(" ");
            print_text(entry.words[w].bytes, entry.words[w].size);
        }
        std::printf("\n");
    }
    zelko::close_dictionary(dictionary);
    if (step == zelko::Step::Failed) {
        std::fprintf(stderr, "%s\n", error.text);
        return false;
    }
    return true;
}

// Prints the G flag and the words of the key named name, such as "K01".
static bool print_key(const char* name)
{
    static zelko::Keymap keymap;
    zelko::Error error;
    if (!zelko::open_keymap(zelko::KEYMAP_FILE_NAME, keymap, error)) {
        std::fprintf(stderr, "%s: %s\n", zelko::KEYMAP_FILE_NAME, error.text);
        return false;
    }
    std::printf("G flag: %s\n", keymap.g_flag ? "set" : "clear");
    int key = zelko::key_named(name);
    if (key < 0) {
        std::fprintf(stderr, "%s: no such key\n", name);
        return false;
    }
    const zelko::KeyRecord* record = zelko::key_record(keymap, key);
    if (!record) {
        std::printf("%s: not defined\n", name);
        return true;
    }
    std::printf("%s:", zelko::key_name(key));
    for (const zelko::KeyWord& word : record->words) {
        std::printf(" ");
        print_text(reinterpret_cast<const char*>(word.bytes), word.length);
    }
    std::printf("\n");
    return true;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s READING KEY\n", argv[0]);
        return 2;
    }
    return print_entries(argv[1]) && print_key(argv[2]) ? 0 : 1;
}
