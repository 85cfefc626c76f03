/*
 * Turns the counts of a run into sentences for a person. summary_lines has said and listed word
 * the counts, and passes the result as the body of a sentence to add_line, which says nothing for
 * an empty body; so most lines need no test for zero of their own. Phrases are written down where
 * they are used but translated later, in said and add_line. The last two functions each make one
 * line about a single source, or "" when there is nothing to tell.
 */
#include "run_report.h"

#include <cstdio>
#include <initializer_list>

#include "translated.h"

namespace {

// One count with the two forms of its phrase, each with a %ld for the
// count: "%ld entry", "%ld entries"; the catalog gives the form for count.
struct Counted {
    // Used twice: to choose between the two forms and to fill the %ld of the form chosen.
    long count;
    const char* one;
    const char* many;
};

// A count of 0 is worded like any other, so a caller that wants silence must test for it, as
// listed does. With 3 and the forms "%ld row" and "%ld rows", the English result is "3 rows".
std::string said(const Counted& counted)
{
    char text[160];
    std::snprintf(text, sizeof text, P_(counted.one, counted.many, counted.count), counted.count);
    return text;
}

// The counts that are not zero, joined by ", "; "" when all are zero.
std::string listed(std::initializer_list<Counted> counts)
{
    std::string text;
    for (const Counted& counted : counts) {
        if (counted.count == 0)
            continue;
        // The separator goes before a phrase, and only once something has been said, so counts of
        // 2, 0 and 1 give two phrases with a single ", " between them.
        if (!text.empty())
            text += _(", ");
        text += said(counted);
    }
    return text;
}

// Appends "PROGRAM: " and the sentence of format (a printf format of up to
// three strings, body first) LF when body is not empty.
void add_line(std::string& lines, const char* program, const char* format, const std::string& body,
              const std::string& more = "", const std::string& last = "")
{
    // Only body decides whether the line is said; more and last may be empty without silencing it.
    if (body.empty())
        return;
    char line[1024];
    // A format may use fewer than three strings, since printf ignores arguments left over. body
    // must be the one that the first %s takes.
    std::snprintf(line, sizeof line, _(format), body.c_str(), more.c_str(), last.c_str());
    lines += program;
    lines += ": ";
    lines += line;
    lines += '\n';
}

}  // namespace

std::string summary_lines(const char* program, const MadeDictionary& made, const RunCounts& counts)
{
    const SourceCounts& c = counts.source;
    // The drops are recorded row by row, so the totals for the last line are summed here first.
    long dropped_entries = 0, dropped_words = 0;
    for (const RowFill& fill : made.rows) {
        dropped_entries += fill.dropped_entries;
        dropped_words += fill.dropped_words;
    }
    std::string lines;
    // rows comes from said, which would word a zero as well; the test keeps the whole sentence
    // away when no entry was made.
    if (made.entries > 0) {
        std::string rows = said({made.rows_with_entries, NP_("%ld row", "%ld rows")});
        std::string contents = listed({{made.entries, NP_("%ld entry", "%ld entries")}, {made.words, NP_("%ld word", "%ld words")}});
        // The bracket needs a format of its own, as an empty third string would still leave " (
        // split over lines)" in the sentence.
        if (made.split_entries == 0)
            add_line(lines, program, N_("%s in %s"), contents, rows);
        else
            add_line(lines, program, N_("%s in %s (%s split over lines)"), contents, rows,
                     said({made.split_entries, NP_("%ld entry", "%ld entries")}));
    }
    add_line(lines, program, N_("joined %s"),
             listed({{c.joined, NP_("%ld line to an earlier line of its reading", "%ld lines to earlier lines of their readings")}}));
    add_line(lines, program, "%s", listed({{c.repeated, NP_("%ld repeated word kept once", "%ld repeated words kept once")}}));
    // Three cases: no word removed says nothing, words alone say "removed 2 words", and words that
    // emptied entries add the bracket, as in "removed 1 word (1 entry left without words)".
    const Removed& removed = counts.removed;
    if (removed.words > 0 && removed.entries == 0)
        add_line(lines, program, N_("removed %s"), said({removed.words, NP_("%ld word", "%ld words")}));
    else if (removed.words > 0)
        add_line(lines, program, N_("removed %s (%s left without words)"), said({removed.words, NP_("%ld word", "%ld words")}),
                 said({removed.entries, NP_("%ld entry", "%ld entries")}));
    // Refused entries and words are counted without --skip too, but then they were not skipped, so
    // this line must not claim it.
    if (counts.skip)
        add_line(lines, program, N_("skipped what cannot be written: %s"),
                 listed({{c.refused_entries, NP_("%ld entry", "%ld entries")}, {c.refused_words, NP_("%ld word", "%ld words")}}));
    add_line(lines, program, N_("left out %s"),
             listed({{c.computed, NP_("%ld computed candidate", "%ld computed candidates")},
                     {c.okuri_blocks, NP_("%ld okuri block", "%ld okuri blocks")},
                     {c.annotations, NP_("%ld annotation", "%ld annotations")}}));
    add_line(lines, program, N_("kept as they stand: %s"),
             listed({{counts.okuri_ari, NP_("%ld okuri-ari header", "%ld okuri-ari headers")},
                     {counts.affix, NP_("%ld affix header", "%ld affix headers")},
                     {counts.numeric, NP_("%ld numeric header", "%ld numeric headers")}}));
    add_line(lines, program, "%s",
             listed({{c.codes_changed, NP_("%ld CP932 code changed to the converter's code of its character",
                                          "%ld CP932 codes changed to the converter's codes of their characters")}}));
    // These are the sums over the rows: 2 entries dropped in one row and 1 in another are said as
    // 3.
    add_line(lines, program, N_("dropped to fit the rows: %s"),
             listed({{dropped_entries, NP_("%ld entry", "%ld entries")}, {dropped_words, NP_("%ld word", "%ld words")}}));
    return lines;
}

std::string hidden_notices_line(const char* source, long shown, long hidden, bool warnings)
{
    if (hidden == 0)
        return "";
    // The form follows shown, the number beside the noun, and not hidden: one warning shown and 5
    // hidden still reads "after 1 warning, 5 more". Each kind of notice has its own full sentence,
    // so that a translation need not fit a noun into a shared one.
    char line[1024];
    if (warnings)
        std::snprintf(line, sizeof line,
                      P_("%s: note: stopped after %ld warning, %ld more not shown; --max-errors 0 reports them all\n",
                         "%s: note: stopped after %ld warnings, %ld more not shown; --max-errors 0 reports them all\n",
                         shown),
                      source, shown, hidden);
    else
        std::snprintf(line, sizeof line,
                      P_("%s: note: stopped after %ld error, %ld more not shown; --max-errors 0 reports them all\n",
                         "%s: note: stopped after %ld errors, %ld more not shown; --max-errors 0 reports them all\n",
                         shown),
                      source, shown, hidden);
    return line;
}

std::string unwritable_line(const char* program, const char* source, long lines)
{
    if (lines == 0)
        return "";
    // The form follows lines, the third argument printed; program and source come before it in
    // both forms.
    char line[1024];
    std::snprintf(line, sizeof line,
                  P_("%s: %s: %ld line cannot be written whole; the rows count only what can be\n",
                     "%s: %s: %ld lines cannot be written whole; the rows count only what can be\n", lines),
                  program, source, lines);
    return line;
}
