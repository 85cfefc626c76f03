/*
 * Formats findings and the closing lines of a file's report, and puts them out piece by piece.
 * print_finding writes the heading and, for a finding that has a line, the source line with its
 * caret; print_stop and print_summary each write a single line.
 */
#include "report_print.h"

#include <cstdio>

#include "output.h"
#include "text.h"
#include "translated.h"

// The line with a caret under the byte of column (from 1; past the end
// points just after the line).
static void print_line_and_caret(const Finding& finding)
{
    static char shown[shown_size(LONGEST_LINE + 1)];
    std::size_t mark = finding.column > 0 ? static_cast<std::size_t>(finding.column - 1) : 0;
    Shown line = finding.shown_utf8 ? show_utf8(finding.shown, finding.shown_length, shown, mark)
                                    : show_sjis(finding.shown, finding.shown_length, shown, Quoting::Plain, mark);
    put(shown, line.size);
    put("\n", 1);
    // The spaces are counted in columns as shown, not in bytes, since a character's bytes and its
    // width can differ.
    for (std::size_t i = 0; i < line.columns_before_mark; ++i)
        put(" ", 1);
    put("^\n", 2);
}

void print_finding(const char* file, const Finding& finding)
{
    const char* severity = finding.severity == Severity::Error     ? "error"
                           : finding.severity == Severity::Warning ? "warning"
                                                                   : "note";
    // Room for two longs of at most 20 characters, the severity and the punctuation. The file name
    // and the text have no such bound, so they are put separately.
    char head[64];
    put_text(file);
    if (finding.line > 0)
        std::snprintf(head, sizeof head, ":%ld:%ld: %s: ", finding.line, finding.column, severity);
    else
        std::snprintf(head, sizeof head, ": %s: ", severity);
    put_text(head);
    put_text(finding.text);
    put("\n", 1);
    if (finding.line > 0)
        print_line_and_caret(finding);
}

void print_stop(const char* file, int errors)
{
    put_text(file);
    put(": ", 2);
    put_message(errors == 1 ? Message::StoppedAfterOneError : Message::TooManyErrors, errors);
    put("\n", 1);
}

void print_summary(const char* file, int errors, int warnings)
{
    put_text(file);
    put(": ", 2);
    char error_count[64], warning_count[64];
    // Each count becomes a string of its own because each needs its own plural: untranslated, 1
    // and 3 give "1 error" and "3 warnings".
    std::snprintf(error_count, sizeof error_count, P_("%d error", "%d errors", errors), errors);
    std::snprintf(warning_count, sizeof warning_count, P_("%d warning", "%d warnings", warnings), warnings);
    put_message(Message::Summary, error_count, warning_count);
    put("\n", 1);
}
