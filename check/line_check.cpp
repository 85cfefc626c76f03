#include "line_check.h"

#include <cassert>
#include <cstring>

#include "entry_line.h"
#include "pair_report.h"
#include "text.h"

namespace {

// A warning at the first byte c of the line, if it holds one.
void warn_of_byte(LineCheck& check, const Where& where, char c, Message message)
{
    if (const void* found = std::memchr(where.text, c, where.text_length)) {
        Where at = where;
        at.column = static_cast<const char*>(found) - where.text + 1;
        add_finding(*check.findings, Severity::Warning, at, message, check.program);
    }
}

// A cut line: how it was cut is its one problem.
void report_cut(LineCheck& check, const ReadLine& read)
{
    Where where = read.where;
    if (read.cut == LineCut::TooLong) {
        where.column = static_cast<long>(LONGEST_LINE_TEXT) + 1;
        add_finding(*check.findings, Severity::Error, where, Message::LineTooLong, read.whole_text, LONGEST_LINE_TEXT);
    } else {
        where.column = static_cast<long>(where.text_length) + 1;
        add_finding(*check.findings, Severity::Error, where, Message::NoLineBreak);
    }
}

// The repeats of an entry of row that passed the line rules.
void take_repeats(LineCheck& check, int row, const Where& where)
{
    RepeatTable& repeats = *check.repeats;
    if (!repeats_wanted(repeats, row)) {
        report_repeats_passed(repeats, row, where, *check.findings);
        return;
    }
    EntryKeys keys = entry_keys(where.text, where.text_length);
    Repeat repeat = take_entry_keys(repeats, row, where.line, keys);
    report_repeated_word(where, *check.findings);
    report_repeat(where, keys, repeat, *check.findings);
}

}  // namespace

LineVerdict line_verdict(LineCheck& check, const char* line, std::size_t length, long line_number, LineCut cut)
{
    LineVerdict verdict;
    if (cut != LineCut::None) {
        verdict.refused = true;
        return verdict;
    }
    if (check.kind == FileKind::Dictionary) {
        verdict.entry = judge_dictionary_line(line, length);
        verdict.refused = verdict.entry.refused();
    } else {
        verdict.definition = definition_verdict(*check.definition, line, length, line_number);
        verdict.refused = verdict.definition.refused();
    }
    return verdict;
}

LineTaken line_check(LineCheck& check, const LineVerdict& verdict, const ReadLine& read, bool shift_jis)
{
    Findings& findings = *check.findings;
    const Where& where = read.where;
    warn_of_byte(check, where, '\0', Message::NulByte);
    warn_of_byte(check, where, static_cast<char>(END_OF_FILE_MARK), Message::CtrlZInLine);
    LineTaken taken;
    taken.rules_at = findings.count;
    if (read.cut != LineCut::None) {
        report_cut(check, read);
        return taken;
    }
    if (!verdict.refused) {
        report_no_character_pairs(where, false, findings);
        if (check.kind == FileKind::Dictionary) {
            taken.row = verdict.entry.row;
            if (check.repeats)
                take_repeats(check, taken.row, where);
        }
        return taken;
    }
    if (check.kind == FileKind::Dictionary)
        report_entry(verdict.entry, where, read.length, findings);
    else
        report_definition(*check.definition, verdict.definition, where, read.length, findings);
    report_no_character_pairs(where, true, findings);
    // A refused line of UTF-8 in a Shift-JIS file: that is its problem, not
    // the rules it breaks for being UTF-8. A line yields fewer findings than
    // the array holds, so none of the rules' were handed on yet.
    long high = shift_jis ? first_high_byte(where.text, where.text_length) : -1;
    if (high >= 0 && reads_as_utf8(where.text, where.text_length)) {
        assert(findings.count >= taken.rules_at);
        findings.count = taken.rules_at;
        Where at = where;
        at.column = high + 1;
        add_finding(findings, Severity::Error, at, Message::Utf8Line);
        findings.item[findings.count - 1].shown_utf8 = true;
    }
    return taken;
}
