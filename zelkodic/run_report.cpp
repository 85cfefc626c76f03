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

std::string summary_lines(const char* program, const MadeDictionary& made, const RunCounts& counts)
{
    const SourceCounts& c = counts.source;
    long dropped_entries = 0, dropped_words = 0;
    for (const RowFill& fill : made.rows) {
        dropped_entries += fill.dropped_entries;
        dropped_words += fill.dropped_words;
    }
    std::string lines;
    if (made.entries > 0) {
        std::string split =
            made.split_entries == 0 ? "" : " (" + said({made.split_entries, "entry", "entries"}) + " split over lines)";
        add_line(lines, program, "", listed({{made.entries, "entry", "entries"}, {made.words, "word", "words"}}),
                 " in " + said({made.rows_with_entries, "row", "rows"}) + split);
    }
    add_line(lines, program, "joined ",
             listed({{c.joined, "line to an earlier line of its reading", "lines to earlier lines of their readings"}}));
    add_line(lines, program, "", listed({{c.repeated, "repeated word kept once", "repeated words kept once"}}));
    const Removed& removed = counts.removed;
    if (removed.words > 0)
        add_line(lines, program, "removed ", said({removed.words, "word", "words"}),
                 removed.entries == 0 ? "" : " (" + said({removed.entries, "entry", "entries"}) + " left without words)");
    if (counts.skip)
        add_line(lines, program, "skipped what cannot be written: ",
                 listed({{c.refused_entries, "entry", "entries"}, {c.refused_words, "word", "words"}}));
    add_line(lines, program, "left out ",
             listed({{c.computed, "computed candidate", "computed candidates"},
                     {c.okuri_blocks, "okuri block", "okuri blocks"},
                     {c.annotations, "annotation", "annotations"}}));
    add_line(lines, program, "kept as they stand: ",
             listed({{counts.okuri_ari, "okuri-ari header", "okuri-ari headers"},
                     {counts.affix, "affix header", "affix headers"},
                     {counts.numeric, "numeric header", "numeric headers"}}));
    add_line(lines, program, "",
             listed({{c.codes_changed, "CP932 code changed to the converter's code of its character",
                      "CP932 codes changed to the converter's codes of their characters"}}));
    add_line(lines, program, "dropped to fit the rows: ",
             listed({{dropped_entries, "entry", "entries"}, {dropped_words, "word", "words"}}));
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
