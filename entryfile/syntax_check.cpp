#include "syntax_check.h"

#include "entry_messages.h"
#include "fatal_report.h"
#include "line_shape.h"

void check_header_syntax(const char (&line)[LINE_BUFFER_SIZE], std::size_t length, long line_number,
                         const SyntaxRules& rules)
{
    LineShape shape = shape_of(line, length);
    auto fail = [&](const char* detail) { fail_entry(detail, line_number, line); };

    if (shape.has_tab)
        fail(ENTRY_HAS_TAB);
    if (line[0] != ':')
        fail(ENTRY_NO_LEADING_COLON);
    if (shape.inner_colon)
        fail(ENTRY_INNER_COLON);
    // A line without any slash has no header end to test; its words are
    // missing, and that is what the report says.
    if (shape.first_slash < 0)
        fail(ENTRY_NO_FINAL_SLASH);
    if (line[shape.first_slash - 1] != ';')
        fail(ENTRY_NO_HEADER_SEMICOLON);
    if (shape.semicolons > 1)
        fail(ENTRY_TWO_SEMICOLONS);
    if (rules.forbid_empty_word && shape.empty_word)
        fail(ENTRY_EMPTY_WORD);
    if (length < 3 || line[length - 3] != '/')
        fail(ENTRY_NO_FINAL_SLASH);
    if (rules.required_words > 0 && shape.slashes - 1 != rules.required_words)
        fail(ENTRY_NOT_FIVE_WORDS);
}
