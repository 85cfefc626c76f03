#include "run_report.h"

#include <initializer_list>

namespace {

// One count with its noun: "1 entry", "2 entries".
struct Counted {
    long count;
    const char* one;
    const char* many;
};

std::string said(const Counted& counted)
{
    return std::to_string(counted.count) + " " + (counted.count == 1 ? counted.one : counted.many);
}

// The counts that are not zero, joined by ", "; "" when all are zero.
std::string listed(std::initializer_list<Counted> counts)
{
    std::string text;
    for (const Counted& counted : counts) {
        if (counted.count == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += said(counted);
    }
    return text;
}

// Appends "PROGRAM: HEAD BODY TAIL" LF when body is not empty.
void add_line(std::string& lines, const char* program, const char* head, const std::string& body,
              const std::string& tail = "")
{
    if (body.empty())
        return;
    lines += program;
    lines += ": ";
    lines += head;
    lines += body;
    lines += tail;
    lines += '\n';
}

}  // namespace

std::string summary_lines(const char* program, const RunCounts& c)
{
    std::string lines;
    if (c.entries > 0) {
        std::string split = c.split_entries == 0 ? "" : " (" + said({c.split_entries, "entry", "entries"}) + " split over lines)";
        add_line(lines, program, "", listed({{c.entries, "entry", "entries"}, {c.words, "word", "words"}}),
                 " in " + said({c.rows, "row", "rows"}) + split);
    }
    add_line(lines, program, "joined ",
             listed({{c.joined, "line to an earlier line of its reading", "lines to earlier lines of their readings"}}));
    add_line(lines, program, "", listed({{c.repeated, "repeated word kept once", "repeated words kept once"}}));
    if (c.removed_words > 0)
        add_line(lines, program, "removed ", said({c.removed_words, "word", "words"}),
                 c.removed_entries == 0 ? "" : " (" + said({c.removed_entries, "entry", "entries"}) + " left without words)");
    add_line(lines, program, "skipped what cannot be written: ",
             listed({{c.skipped_entries, "entry", "entries"}, {c.skipped_words, "word", "words"}}));
    add_line(lines, program, "left out ",
             listed({{c.computed, "computed candidate", "computed candidates"},
                     {c.okuri_blocks, "okuri block", "okuri blocks"},
                     {c.annotations, "annotation", "annotations"}}));
    add_line(lines, program, "kept as they stand: ",
             listed({{c.okuri_ari, "okuri-ari header", "okuri-ari headers"},
                     {c.affix, "affix header", "affix headers"},
                     {c.numeric, "numeric header", "numeric headers"}}));
    add_line(lines, program, "",
             listed({{c.codes_changed, "CP932 code changed to the converter's code of its character",
                      "CP932 codes changed to the converter's codes of their characters"}}));
    add_line(lines, program, "dropped to fit the rows: ",
             listed({{c.dropped_entries, "entry", "entries"}, {c.dropped_words, "word", "words"}}));
    return lines;
}

std::string hidden_notices_line(const char* source, long shown, long hidden, bool warnings)
{
    if (hidden == 0)
        return "";
    const char* one = warnings ? "warning" : "error";
    const char* many = warnings ? "warnings" : "errors";
    return std::string(source) + ": note: stopped after " + said({shown, one, many}) + ", " +
           std::to_string(hidden) + " more not shown; --max-errors 0 reports them all\n";
}

std::string unwritable_line(const char* program, const char* source, long lines)
{
    if (lines == 0)
        return "";
    return std::string(program) + ": " + source + ": " + said({lines, "line", "lines"}) +
           " cannot be written whole; the rows count only what can be\n";
}
