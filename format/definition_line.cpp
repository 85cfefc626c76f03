/*
 * Judges one definition line in stages, each relying on the one before: the syntax check, the
 * split at the slashes, the header name, and last the words. judge_definition_line leaves at the
 * first stage that settles the kind, so the fields set depend on how far the line got. The words
 * are views into the caller's line, which must outlive the result.
 */
#include "definition_line.h"

#include <cassert>
#include <cstring>

void split_words(const char* line, std::size_t length, std::string_view (&words)[WORDS_PER_KEY])
{
    // Slashes after a NUL do not count, so the search ends there; two slashes side by side give an
    // empty word.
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

bool is_option_word(std::string_view word)
{
    return word.empty() || word == "-G" || word == "-g";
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

DefinitionLine judge_definition_line(const char* line, std::size_t length)
{
    DefinitionLine judged;
    judged.rule = check_header_syntax(line, length, DEFINITION_RULES);
    if (judged.rule != SyntaxRule::None)
        return judged;
    split_words(line, length, judged.words);
    char name[4];
    header_name(line, name);
    if (std::strcmp(name, "OPT") == 0) {
        judged.kind = DefinitionLine::Kind::Option;
        for (int w = 0; w < WORDS_PER_KEY; ++w) {
            // An empty word is allowed but sets no flag, and the loop runs on past a bad word: -G,
            // x, empty, -g, empty gives g_flag true and bad_word 1.
            judged.g_flag |= !judged.words[w].empty() && is_option_word(judged.words[w]);
            if (judged.bad_word < 0 && !is_option_word(judged.words[w]))
                judged.bad_word = w;
        }
        return judged;
    }
    judged.key = find_key(name);
    if (judged.key < 0) {
        judged.kind = DefinitionLine::Kind::NoKey;
        return judged;
    }
    judged.kind = DefinitionLine::Kind::Key;
    // Stops at the first refused word, so problem and bad_word speak of the same one.
    for (int w = 0; w < WORDS_PER_KEY && judged.bad_word < 0; ++w) {
        WordProblem problem = validate_word(judged.words[w], KEY_TABLE[judged.key]);
        if (problem.kind != WordProblem::Kind::None) {
            judged.bad_word = w;
            judged.problem = problem;
        }
    }
    return judged;
}
