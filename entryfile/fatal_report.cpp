/*
 * Prints the report on a bad entry line and picks the detail text for a broken syntax rule;
 * print_fatal_report puts the line from print_entry_line between the banner and the detail.
 */
#include "fatal_report.h"

#include <cassert>
#include <cstring>

#include "console.h"
#include "entry_messages.h"

void print_entry_line(long line_number, const char* line, std::size_t length)
{
    out_format("[Line:%ld]", line_number);
    // The line need not be NUL-terminated: without a NUL, strnlen stops at length.
    out_bytes(line, strnlen(line, length));
    out_text("\n");
}

void print_fatal_report(const char* detail, long line_number, const char* line, std::size_t length,
                        std::string_view quoted)
{
    out_text(ENTRY_FORMAT_BANNER);
    print_entry_line(line_number, line, length);
    // Only the first %s is filled, and detail is not used as a format string: "ab%scd" with quoted
    // "x" prints "ab", "x", "cd".
    const char* slot = std::strstr(detail, "%s");
    if (slot) {
        out_bytes(detail, static_cast<std::size_t>(slot - detail));
        out_bytes(quoted.data(), quoted.size());
        out_text(slot + 2);
    } else {
        out_text(detail);
    }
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
    // Reached for None; with NDEBUG the caller gets an empty string.
    assert(false && "a passing line has no message");
    return "";
}
