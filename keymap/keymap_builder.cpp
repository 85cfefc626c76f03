#include "keymap_builder.h"

#include <cstring>
#include <string_view>

#include "fatal_report.h"
#include "padgen_messages.h"

// The key record, as laid out in keymap_builder.h. Returns its size.
static std::size_t put_key_record(unsigned char* record, const KeyDef& key,
                                  const std::string_view (&words)[WORDS_PER_KEY])
{
    std::size_t at = 0;
    record[at++] = key.key_class;
    record[at++] = key.slot;
    for (std::string_view word : words) {
        record[at++] = static_cast<unsigned char>(word.size());
        if (!word.empty())
            std::memcpy(record + at, word.data(), word.size());
        at += word.size();
    }
    return at;
}

// Splits the five words out of a line that has exactly six slashes before
// its first NUL byte.
static void split_words(const char* line, std::size_t length, std::string_view (&words)[WORDS_PER_KEY])
{
    const char* end = line + strnlen(line, length);
    const char* slash = static_cast<const char*>(std::memchr(line, '/', static_cast<std::size_t>(end - line)));
    for (std::string_view& word : words) {
        const char* from = slash ? slash + 1 : end;
        const char* next = static_cast<const char*>(std::memchr(from, '/', static_cast<std::size_t>(end - from)));
        word = std::string_view(from, static_cast<std::size_t>((next ? next : end) - from));
        slash = next;
    }
}

// The header name: the three bytes after ":", ASCII letters in upper case.
static void header_name(const char* line, char (&name)[4])
{
    for (int i = 0; i < 3; ++i) {
        char c = line[1 + i];
        name[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    name[3] = '\0';
}

// Each -G (or -g) sets the G flag; empty words are ignored, others refused.
static void add_option_line(KeymapBuilder& builder, const std::string_view (&words)[WORDS_PER_KEY],
                            const char* line)
{
    for (std::string_view word : words) {
        if (word == "-G" || word == "-g")
            builder.g_flag = true;
        else if (!word.empty())
            fail_with_text(INVALID_OPTION, word, builder.key_lines, line);
    }
}

// Checks the five words of a key line and appends the key's record.
static void add_key_line(KeymapBuilder& builder, int key, std::string_view (&words)[WORDS_PER_KEY],
                         const char* line)
{
    if (builder.defined[key])
        fail_entry(DUPLICATE_KEY, builder.key_lines, line);
    const KeyDef& def = KEY_TABLE[key];
    for (std::string_view word : words)
        validate_word(word, def, builder.key_lines, line);

    // The first two words of K00 and the first of A00 are written empty.
    // They were checked above all the same, so a mistake is not hidden.
    if (def.slot == 0) {
        words[0] = {};
        if (def.key_class == KANA_KEY)
            words[1] = {};
    }
    builder.defined[key] = true;
    builder.position += put_key_record(builder.image + builder.position, def, words);
    builder.key_lines += 1;
}

void add_definition_line(KeymapBuilder& builder, const char* line, std::size_t length)
{
    std::string_view words[WORDS_PER_KEY];
    split_words(line, length, words);
    char name[4];
    header_name(line, name);
    if (std::strcmp(name, "OPT") == 0) {
        add_option_line(builder, words, line);
        return;
    }
    int key = find_key(name);
    if (key < 0)
        fail_entry(BAD_HEADER, builder.key_lines, line);
    add_key_line(builder, key, words, line);
}

std::size_t finish_keymap(KeymapBuilder& builder)
{
    builder.image[0] = static_cast<unsigned char>(builder.key_lines | (builder.g_flag ? G_FLAG : 0));
    return builder.position;
}
