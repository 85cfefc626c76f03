// The problems found in one piece of a file, as data: the checks add them,
// the run prints them.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "check_messages.h"
#include "entry_reader.h"

enum class Severity { Error, Warning, Note };

// Where a problem shows: a line of the file (from 1) and a byte column in
// it (from 1), with the bytes of that line as read, without its line end.
// Line 0 is the whole file.
struct Where {
    long line = 0;
    long column = 0;
    const char* text = nullptr;
    std::size_t text_length = 0;
};

inline constexpr std::size_t FINDING_TEXT_SIZE = 1024;  // the rows near their limit, named in one line

struct Finding {
    Severity severity = Severity::Error;
    long line = 0;
    long column = 0;
    char text[FINDING_TEXT_SIZE] = {};          // UTF-8
    char shown[LONGEST_LINE + 1] = {};          // the line's bytes, kept here since the
    std::size_t shown_length = 0;               // line may be gone when it is printed
    bool shown_utf8 = false;  // the line is UTF-8 (of a file saved so), not Shift-JIS
    long home = 0;  // an order slip: the line before which it belongs (for an editor's fix), else 0
};

// What one piece yields (the whole-file problems, a NUL, the line's own
// problems, one for each of its words at most, and those of its row) fits;
// a run of proven lines yields a finding a line, and is handed on in
// batches of this many.
inline constexpr int FINDINGS_MAX = 16;

struct Findings;

// Takes the findings held, and leaves room: count is 0 after it.
using HandFindings = void (*)(void* context, Findings& findings);

struct Findings {
    Finding item[FINDINGS_MAX];
    int count = 0;
    // Where a full array goes before the next is added. Without it, a
    // finding past FINDINGS_MAX is left out and counted in dropped.
    HandFindings hand_on = nullptr;
    void* context = nullptr;
    long dropped = 0;
};

// Adds a finding at where, its text made from the message and the
// arguments its format takes. A full array is handed on first, so the
// count never passes FINDINGS_MAX whatever the input.
void add_finding(Findings& findings, Severity severity, const Where& where, Message message, ...);
void add_finding_v(Findings& findings, Severity severity, const Where& where, Message message, std::va_list arguments);
