/*
 * Judges definition lines one at a time and turns each refusal into findings. definition_verdict
 * applies the syntax rules and hands a line to the keymap builder only if they accept it;
 * report_definition takes a refused verdict and goes back to the line's words to say what is wrong
 * with each. Both share one DefinitionCheck, which start_definition resets before a new
 * definition. A refused line must be reported before the next one is judged, because reporting may
 * mark its key as defined.
 */
#include "definition_check.h"

#include <cassert>
#include <cstring>
#include <string_view>

#include "syntax_report.h"
#include "text.h"
#include "translated.h"
#include "word_check.h"

void start_definition(DefinitionCheck& check)
{
    // Both parts are cleared together: a line number left over from an earlier definition would
    // keep the new one from being recorded.
    check.builder = KeymapBuilder{};
    for (long& line : check.first_line)
        line = 0;
}

DefinitionVerdict definition_verdict(DefinitionCheck& check, const char* line, std::size_t length, long line_number)
{
    DefinitionVerdict verdict;
    verdict.judged = judge_definition_line(line, length);
    verdict.rule = verdict.judged.rule;
    // The builder never sees a line the syntax rules refuse, which is why report_definition looks
    // at the rule before the problem.
    if (verdict.judged.kind == DefinitionLine::Kind::Refused)
        return verdict;
    verdict.problem = add_definition_line(check.builder, verdict.judged);
    if (verdict.problem.kind == DefinitionProblem::Kind::None) {
        // The key this line defined, if it is a key line: the one newly marked.
        for (int key = 0; key < KEY_COUNT; ++key) {
            if (check.builder.defined[key] && check.first_line[key] == 0)
                check.first_line[key] = line_number;
        }
    }
    return verdict;
}

// The 1-based column of part, which lies within the line at where.text.
static long column_in(const Where& where, std::string_view part)
{
    // part must point into the buffer of where.text, not into a copy. In ":A05;/あ/" the first word
    // starts at offset 6, so its column is 7.
    return part.data() - where.text + 1;
}

// The problem of a word that validate_word refused for the key.
static void report_word(int key, int w, std::string_view word, const WordProblem& problem, Where where,
                        Findings& findings)
{
    const KeyDef& def = KEY_TABLE[key];
    where.column = column_in(where, problem.quoted);
    char quoted[QUOTE_SIZE];
    quote_sjis(problem.quoted.data(), problem.quoted.size(), quoted);
    if (problem.kind == WordProblem::Kind::TooLong) {
        add_finding(findings, Severity::Error, where, Message::WordTooLong, w + 1, quoted, WORD_MAX_BYTES);
        return;
    }
    assert(problem.kind == WordProblem::Kind::InvalidChar);
    // This looks at the whole word and comes before the one-byte test below, so a word of this
    // kind is not reported as a lone lead byte even when a single byte is quoted.
    if (check_word(word, def.key_class).kind == WordCheck::Kind::SingleByte) {
        add_finding(findings, Severity::Error, where, Message::SingleByteWord, w + 1, quoted);
        return;
    }
    if (problem.quoted.size() == 1) {
        char escaped[QUOTE_SIZE];
        quote_sjis(problem.quoted.data(), 1, escaped);
        add_finding(findings, Severity::Error, where, Message::LoneLeadByte, w + 1, escaped);
        return;
    }
    // Trying the quoted part against the other key class tells a misplaced character from one
    // neither class takes: あ on A05 belongs to the kana keys, while ア on K00 falls through to the
    // last message.
    unsigned char other = def.key_class == KANA_KEY ? ALPHANUMERIC_KEY : KANA_KEY;
    if (check_word(problem.quoted, other).kind == WordCheck::Kind::Ok) {
        add_finding(findings, Severity::Error, where, Message::OtherClassCharacter, w + 1, quoted,
                    other == KANA_KEY ? _("kana") : _("alphanumeric"), def.name);
        return;
    }
    add_finding(findings, Severity::Error, where, Message::CharacterNotAllowed, w + 1, quoted, def.name,
                _(def.key_class == KANA_KEY ? KANA_KEY_TAKES : ALPHANUMERIC_KEY_TAKES));
}

// Every refused word of a key line from word first on.
static void report_key_words(int key, int first, const std::string_view (&words)[WORDS_PER_KEY], const Where& where,
                             Findings& findings)
{
    // The builder names just the first word it refused; validating again from there finds the
    // later ones as well.
    for (int w = first; w < WORDS_PER_KEY; ++w) {
        WordProblem problem = validate_word(words[w], KEY_TABLE[key]);
        if (problem.kind != WordProblem::Kind::None)
            report_word(key, w, words[w], problem, where, findings);
    }
}

// Every word of an option line from word first on that is no option.
static void report_options(int first, const std::string_view (&words)[WORDS_PER_KEY], Where where, Findings& findings)
{
    for (int w = first; w < WORDS_PER_KEY; ++w) {
        std::string_view word = words[w];
        // Empty words pass as options too: "-x/-G/G//-g" yields findings for words 1 and 3 alone.
        if (is_option_word(word))
            continue;
        where.column = column_in(where, word);
        char quoted[QUOTE_SIZE];
        quote_sjis(word.data(), word.size(), quoted);
        add_finding(findings, Severity::Error, where, Message::InvalidOption, w + 1, quoted);
    }
}

void report_definition(DefinitionCheck& check, const DefinitionVerdict& verdict, const Where& where,
                       std::size_t length, Findings& findings)
{
    assert(verdict.refused());
    if (verdict.rule != SyntaxRule::None) {
        // The key stays unmarked here, so a later correct line for it is accepted and is no
        // duplicate.
        report_syntax(verdict.rule, DEFINITION_RULES, where, length, findings);
        return;
    }
    const DefinitionProblem& problem = verdict.problem;
    Where at_name = where;
    at_name.column = 2;
    const std::string_view (&words)[WORDS_PER_KEY] = verdict.judged.words;
    switch (problem.kind) {
    case DefinitionProblem::Kind::BadHeader: {
        // The name is the first three bytes of the header-text, or all of
        // it if it is shorter.
        const char* semicolon = static_cast<const char*>(std::memchr(where.text, ';', length));
        assert(semicolon);  // a line that passes the rules has one, before its first '/'
        // The count leaves out the first byte and the semicolon: a semicolon at offset 3 gives 2,
        // and both bytes are quoted; one at offset 5 gives 4, cut to 3.
        std::size_t header = static_cast<std::size_t>(semicolon - where.text - 1);
        char name[QUOTE_SIZE];
        quote_sjis(where.text + 1, header < 3 ? header : 3, name);
        add_finding(findings, Severity::Error, at_name, Message::NoKeyName, name);
        return;
    }
    case DefinitionProblem::Kind::DuplicateKey:
        assert(check.first_line[problem.key] > 0);
        add_finding(findings, Severity::Error, at_name, Message::DuplicateKey, KEY_TABLE[problem.key].name,
                    check.first_line[problem.key]);
        return;
    case DefinitionProblem::Kind::InvalidOption:
        report_options(problem.word, words, where, findings);
        return;
    case DefinitionProblem::Kind::InvalidChar:
    case DefinitionProblem::Kind::WordTooLong:
        report_key_words(problem.key, problem.word, words, where, findings);
        // Both marks are set together. With defined alone, the loop in definition_verdict would
        // give this key the number of the next accepted line.
        check.builder.defined[problem.key] = true;
        check.first_line[problem.key] = where.line;
        return;
    case DefinitionProblem::Kind::None:
        break;
    }
    assert(false && "an accepted line has no problem");
}
