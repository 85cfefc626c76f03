#include "syntax_check.h"

#include <cassert>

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
    if (length < 3 || line[length - 3] != '/')
        return SyntaxRule::NoFinalSlash;
    if (rules.required_words > 0 && shape.slashes - 1 != rules.required_words)
        return SyntaxRule::WrongWordCount;
    return SyntaxRule::None;
}
