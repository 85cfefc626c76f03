/*
 * Finds the first syntax rule an entry line breaks and maps that rule to its message. One call to
 * shape_of gathers the facts; the tests then run in a fixed order, which decides the report when a
 * line breaks several rules. None has no message, so a caller must deal with it before asking for
 * one.
 */
#include "syntax_check.h"

#include <cassert>

#include "entry_messages.h"
#include "line_shape.h"

SyntaxRule check_header_syntax(const char* line, std::size_t length, const SyntaxRules& rules)
{
    LineShape shape = shape_of(line, length);
    if (shape.has_tab)
        return SyntaxRule::Tab;
    if (length == 0 || line[0] != ':')
        return SyntaxRule::NoLeadingColon;
    if (shape.inner_colon)
        return SyntaxRule::InnerColon;
    // A line without any slash has no header end to test; its words are
    // missing, and that is what the report says.
    if (shape.first_slash < 0)
        return SyntaxRule::NoFinalSlash;
    assert(shape.first_slash > 0);  // line[0] is the ':'
    if (line[shape.first_slash - 1] != ';')
        return SyntaxRule::NoHeaderSemicolon;
    if (shape.semicolons > 1)
        return SyntaxRule::TwoSemicolons;
    if (rules.forbid_empty_word && shape.empty_word)
        return SyntaxRule::EmptyWord;
    // The length counts the CR LF, so for ":a;/x/" CR LF, 8 bytes, index 5 is tested; the guard
    // keeps length - 3 from wrapping.
    if (length < 3 || line[length - 3] != '/')
        return SyntaxRule::NoFinalSlash;
    // Words lie between slashes: ":k00;/a//c/d/e/" has 6 slashes, hence 5 words, the empty one
    // included.
    if (rules.required_words > 0 && shape.slashes - 1 != rules.required_words)
        return SyntaxRule::WrongWordCount;
    return SyntaxRule::None;
}

const char* syntax_rule_message(SyntaxRule rule)
{
    switch (rule) {
    case SyntaxRule::Tab:
        return ENTRY_HAS_TAB;
    case SyntaxRule::NoLeadingColon:
        return ENTRY_NO_LEADING_COLON;
    case SyntaxRule::InnerColon:
        return ENTRY_INNER_COLON;
    case SyntaxRule::NoHeaderSemicolon:
        return ENTRY_NO_HEADER_SEMICOLON;
    case SyntaxRule::TwoSemicolons:
        return ENTRY_TWO_SEMICOLONS;
    case SyntaxRule::EmptyWord:
        return ENTRY_EMPTY_WORD;
    case SyntaxRule::NoFinalSlash:
        return ENTRY_NO_FINAL_SLASH;
    case SyntaxRule::WrongWordCount:
        return ENTRY_NOT_FIVE_WORDS;
    case SyntaxRule::None:
        break;
    }
    assert(false && "a passing line has no message");
    return "";
}
