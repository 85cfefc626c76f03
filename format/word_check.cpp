/*
 * Decides whether a word may stand on a key, in two layers. check_word walks the bytes and reports
 * the first problem; validate_word turns that into what a message quotes and lets special tokens
 * through. The views returned point into the word, so its bytes must outlive them.
 */
#include "word_check.h"

#include "sjis_bytes.h"

static bool in_ranges(unsigned code, const CharRange* ranges, int count)
{
    for (int i = 0; i < count; ++i) {
        if (code >= ranges[i].first && code <= ranges[i].last)
            return true;
    }
    return false;
}

// Whether a double-byte character may stand in a word of the key class.
static bool is_allowed(unsigned code, unsigned char key_class)
{
    for (unsigned short punctuation : PUNCTUATION_SET) {
        if (code == punctuation)
            return true;
    }
    // A class other than KANA_KEY is treated as alphanumeric.
    if (key_class == KANA_KEY)
        return in_ranges(code, KANA_KEY_CHARS, KANA_RANGE_COUNT);
    return in_ranges(code, ALPHANUMERIC_KEY_CHARS, ALPHANUMERIC_RANGE_COUNT);
}

WordCheck check_word(std::string_view word, unsigned char key_class)
{
    if (word.size() > WORD_MAX_BYTES)
        return {WordCheck::Kind::TooLong, {}};
    // Steps by two, since a single byte ends the walk; the empty word passes.
    for (std::size_t at = 0; at < word.size(); at += 2) {
        unsigned char lead = static_cast<unsigned char>(word[at]);
        if (!is_lead_byte(lead))
            return {WordCheck::Kind::SingleByte, {}};
        if (at + 1 == word.size())  // a lead byte without its trail byte is no character
            return {WordCheck::Kind::BadChar, word.substr(at, 1)};
        // The bytes 0x82 0xA0 give 0x82A0, the form the ranges use.
        unsigned code = lead * 256u + static_cast<unsigned char>(word[at + 1]);
        if (!is_allowed(code, key_class))
            return {WordCheck::Kind::BadChar, word.substr(at, 2)};
    }
    return {WordCheck::Kind::Ok, {}};
}

static bool is_special_token(std::string_view word)
{
    for (const char* token : SPECIAL_TOKENS) {
        if (word == token)
            return true;
    }
    return false;
}

WordProblem validate_word(std::string_view word, const KeyDef& key)
{
    WordCheck check = check_word(word, key.key_class);
    switch (check.kind) {
    case WordCheck::Kind::Ok:
        return {};
    case WordCheck::Kind::SingleByte:
        // Tokens are looked up only here, so one longer than WORD_MAX_BYTES would be refused as
        // too long.
        if (is_special_token(word))
            return {};
        return {WordProblem::Kind::InvalidChar, word};
    case WordCheck::Kind::BadChar:
        return {WordProblem::Kind::InvalidChar, check.character};
    case WordCheck::Kind::TooLong:
        return {WordProblem::Kind::TooLong, word};
    }
    return {};
}
