#include "syntax_check.h"

#include <cstring>

#include "entry_messages.h"
#include "fatal_report.h"

static const char* find(const char* from, const char* end, char c)
{
    return from < end ? static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(end - from)))
                      : nullptr;
}

static bool has_empty_word(const char* from, const char* end)
{
    while ((from = find(from, end, '/')) != nullptr) {
        if (++from < end && *from == '/')
            return true;
    }
    return false;
}

static int count_words(const char* from, const char* end)
{
    int slashes = 0;
    while ((from = find(from, end, '/')) != nullptr) {
        ++slashes;
        ++from;
    }
    return slashes - 1;
}

void check_header_syntax(const char* line, std::size_t length, long line_number,
                         const SyntaxRules& rules)
{
    // The searching rules see the line up to its first NUL byte.
    const char* end = line + strnlen(line, length);
    auto fail = [&](const char* detail) { fail_entry(detail, line_number, line); };

    if (find(line, end, '\t'))
        fail(ENTRY_HAS_TAB);
    if (line[0] != ':')
        fail(ENTRY_NO_LEADING_COLON);
    if (find(line + 1, end, ':'))
        fail(ENTRY_INNER_COLON);

    // A line without any slash has no header end to test; its words are
    // missing, and that is what the report says.
    const char* first_slash = find(line, end, '/');
    if (!first_slash)
        fail(ENTRY_NO_FINAL_SLASH);
    if (first_slash[-1] != ';')
        fail(ENTRY_NO_HEADER_SEMICOLON);
    const char* semicolon = find(line, end, ';');
    if (find(semicolon + 1, end, ';'))
        fail(ENTRY_TWO_SEMICOLONS);

    if (rules.forbid_empty_word && has_empty_word(line, end))
        fail(ENTRY_EMPTY_WORD);
    if (length < 3 || line[length - 3] != '/')
        fail(ENTRY_NO_FINAL_SLASH);
    if (rules.required_words > 0 && count_words(line, end) != rules.required_words)
        fail(ENTRY_NOT_FIVE_WORDS);
}
