#include "keymap_builder.h"

#include <cassert>
#include <cstring>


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

// Appends the record of a key line whose words were judged.
static DefinitionProblem add_key_line(KeymapBuilder& builder, const DefinitionLine& judged)
{
    const int key = judged.key;
    if (builder.defined[key])
        return {DefinitionProblem::Kind::DuplicateKey, key, -1, {}};
    if (judged.bad_word >= 0) {
        DefinitionProblem::Kind kind = judged.problem.kind == WordProblem::Kind::TooLong
                                           ? DefinitionProblem::Kind::WordTooLong
                                           : DefinitionProblem::Kind::InvalidChar;
        return {kind, key, judged.bad_word, judged.problem.quoted};
    }

    // The first two words of K00 and the first of A00 are written empty.
    // They were checked all the same, so a mistake is not hidden.
    const KeyDef& def = KEY_TABLE[key];
    std::string_view words[WORDS_PER_KEY];
    for (int w = 0; w < WORDS_PER_KEY; ++w)
        words[w] = judged.words[w];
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

DefinitionProblem add_definition_line(KeymapBuilder& builder, const DefinitionLine& judged)
{
    switch (judged.kind) {
    case DefinitionLine::Kind::Option:
        // Each -G (or -g) sets the G flag; empty words are ignored, others refused.
        if (judged.bad_word >= 0)
            return {DefinitionProblem::Kind::InvalidOption, -1, judged.bad_word, judged.words[judged.bad_word]};
        builder.g_flag |= judged.g_flag;
        return {};
    case DefinitionLine::Kind::NoKey:
        return {DefinitionProblem::Kind::BadHeader, -1, -1, {}};
    case DefinitionLine::Kind::Key:
        return add_key_line(builder, judged);
    case DefinitionLine::Kind::Refused:
        break;
    }
    assert(false && "a line refused by the syntax rules is not the builder's");
    return {};
}

std::size_t finish_keymap(KeymapBuilder& builder)
{
    assert(builder.key_lines <= KEY_COUNT);
    builder.image[0] = static_cast<unsigned char>(builder.key_lines | (builder.g_flag ? G_FLAG : 0));
    return builder.position;
}
