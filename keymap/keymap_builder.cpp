#include "keymap_builder.h"

#include <cassert>
#include <cstring>

#include "word_check.h"

// Puts one key record, as laid out in keymap_format.h. Returns its size.
static std::size_t put_key_record(unsigned char* record, const KeyDef& key,
                                  const std::string_view (&words)[WORDS_PER_KEY])
{
    record[KEY_CLASS_AT] = key.key_class;
    record[KEY_SLOT_AT] = key.slot;
    std::size_t at = KEY_WORDS_AT;
    for (std::string_view word : words) {
        assert(word.size() <= WORD_MAX_BYTES);
        record[at++] = static_cast<unsigned char>(word.size());
        if (!word.empty())
            std::memcpy(record + at, word.data(), word.size());
        at += word.size();
    }
    assert(at >= KEY_RECORD_MIN && at <= KEY_RECORD_MAX);
    return at;
}

// Splits the five words out of a line that has exactly six slashes before
// its first NUL byte.
static void split_words(const char* line, std::size_t length, std::string_view (&words)[WORDS_PER_KEY])
{
    const char* end = line + strnlen(line, length);
    const char* slash = static_cast<const char*>(std::memchr(line, '/', static_cast<std::size_t>(end - line)));
    for (std::string_view& word : words) {
        assert(slash);
        const char* from = slash + 1;
        const char* next = static_cast<const char*>(std::memchr(from, '/', static_cast<std::size_t>(end - from)));
        assert(next);
        word = std::string_view(from, static_cast<std::size_t>(next - from));
        slash = next;
    }
    assert(!std::memchr(slash + 1, '/', static_cast<std::size_t>(end - slash - 1)));  // the sixth was the last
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
static DefinitionProblem add_option_line(KeymapBuilder& builder, const std::string_view (&words)[WORDS_PER_KEY])
{
    bool g_flag = false;
    for (int w = 0; w < WORDS_PER_KEY; ++w) {
        if (words[w] == "-G" || words[w] == "-g")
            g_flag = true;
        else if (!words[w].empty())
            return {DefinitionProblem::Kind::InvalidOption, -1, w, words[w]};
    }
    builder.g_flag |= g_flag;
    return {};
}

// Checks the five words of a key line and appends the key's record.
static DefinitionProblem add_key_line(KeymapBuilder& builder, int key, std::string_view (&words)[WORDS_PER_KEY])
{
    if (builder.defined[key])
        return {DefinitionProblem::Kind::DuplicateKey, key, -1, {}};
    const KeyDef& def = KEY_TABLE[key];
    for (int w = 0; w < WORDS_PER_KEY; ++w) {
        WordProblem problem = validate_word(words[w], def);
        if (problem.kind == WordProblem::Kind::InvalidChar)
            return {DefinitionProblem::Kind::InvalidChar, key, w, problem.quoted};
        if (problem.kind == WordProblem::Kind::TooLong)
            return {DefinitionProblem::Kind::WordTooLong, key, w, problem.quoted};
    }

    // The first two words of K00 and the first of A00 are written empty.
    // They were checked above all the same, so a mistake is not hidden.
    if (def.slot == 0) {
        words[0] = {};
        if (def.key_class == KANA_KEY)
            words[1] = {};
    }
    // Each key is put once, so the image always has room for the record.
    assert(builder.position + KEY_RECORD_MAX <= KEYMAP_MAX);
    builder.defined[key] = true;
    builder.position += put_key_record(builder.image + builder.position, def, words);
    builder.key_lines += 1;
    return {};
}

DefinitionProblem add_definition_line(KeymapBuilder& builder, const char* line, std::size_t length)
{
    std::string_view words[WORDS_PER_KEY];
    split_words(line, length, words);
    char name[4];
    header_name(line, name);
    if (std::strcmp(name, "OPT") == 0)
        return add_option_line(builder, words);
    int key = find_key(name);
    if (key < 0)
        return {DefinitionProblem::Kind::BadHeader, -1, -1, {}};
    return add_key_line(builder, key, words);
}

std::size_t finish_keymap(KeymapBuilder& builder)
{
    assert(builder.key_lines <= KEY_COUNT);
    builder.image[0] = static_cast<unsigned char>(builder.key_lines | (builder.g_flag ? G_FLAG : 0));
    return builder.position;
}
