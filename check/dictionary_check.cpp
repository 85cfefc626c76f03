/*
 * Turns a refused dictionary line into one finding, for the syntax rule it broke or else for its
 * row key.
 */
#include "dictionary_check.h"

#include <cassert>

#include "syntax_report.h"
#include "text.h"

void report_entry(const DictionaryLine& verdict, const Where& where, std::size_t length, Findings& findings)
{
    assert(verdict.refused());
    if (verdict.rule != SyntaxRule::None) {
        report_syntax(verdict.rule, DICTIONARY_RULES, where, length, findings);
        return;
    }
    char key[QUOTE_SIZE];
    // With the syntax accepted, the row key is the cause left; its two bytes follow the line's
    // first byte.
    quote_sjis(where.text + 1, 2, key);
    Where at_key = where;
    at_key.column = 2;
    add_finding(findings, Severity::Error, at_key, Message::NoRowHead, key);
}

