/*
 * Turns a broken syntax rule into one error finding: rule_spot measures the line, and rule_message
 * picks the message from the rule and that spot. The rule must not be None.
 */
#include "syntax_report.h"

#include <cassert>

#include "rule_spot.h"

// The message of a broken syntax rule.
static Message rule_message(SyntaxRule rule, const RuleSpot& spot)
{
    switch (rule) {
    case SyntaxRule::Tab:
        return Message::Tab;
    case SyntaxRule::NoLeadingColon:
        return Message::NoLeadingColon;
    case SyntaxRule::InnerColon:
        return Message::InnerColon;
    case SyntaxRule::NoHeaderSemicolon:
        return Message::NoHeaderSemicolon;
    case SyntaxRule::TwoSemicolons:
        return Message::TwoSemicolons;
    case SyntaxRule::EmptyWord:
        return Message::EmptyWord;
    case SyntaxRule::NoFinalSlash:
        // These two rules have two messages each, so the spot has to be found before the message
        // is chosen.
        return spot.no_slash ? Message::NoSlash : Message::NoFinalSlash;
    case SyntaxRule::WrongWordCount:
        return spot.words == 1 ? Message::OneWordCount : Message::WrongWordCount;
    case SyntaxRule::None:
        break;
    }
    // Where asserts are compiled out, the return below still gives a valid message.
    assert(false && "a passing line has no message");
    return Message::NoLeadingColon;
}

void report_syntax(SyntaxRule rule, const SyntaxRules& rules, Where where, std::size_t length, Findings& findings)
{
    RuleSpot spot = rule_spot(where.text, length, rule, rules);
    where.column = spot.column;
    // The word count is 0 for every rule but WrongWordCount.
    add_finding(findings, Severity::Error, where, rule_message(rule, spot), spot.words, rules.required_words);
}

