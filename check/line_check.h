// The checks of one line, in the one order that zelkocheck and the language
// server both keep. First the line's verdict by the rules of its kind of
// file (a reader may still split the line once it knows it is refused);
// then its findings: a NUL, which hides the rest of the line from the
// rules, a Ctrl-Z inside it, a line that reading cut (too long, or no line
// break at the end of the file) and is judged no further, the rules it
// breaks, its pairs of bytes that name no character, and the repeats of an
// entry that passed its rules.
#pragma once

#include <cstddef>

#include "definition_check.h"
#include "dictionary_check.h"
#include "file_kind.h"
#include "findings.h"
#include "repeat_check.h"

// The state the checks of a file's lines share, owned by the caller.
struct LineCheck {
    FileKind kind = FileKind::Dictionary;
    const char* program = "dicrows";          // the program whose rules apply
    DefinitionCheck* definition = nullptr;    // a definition's keys so far
    RepeatTable* repeats = nullptr;           // null: the caller takes an entry's repeats itself
    Findings* findings = nullptr;
};

// How reading ended the line.
enum class LineCut {
    None,         // at its CR LF
    TooLong,      // past the longest line: only its first bytes are at hand
    NoLineBreak,  // at the end of the file, without a line end
};

struct LineVerdict {
    bool refused = false;
    DictionaryLine entry;           // a dictionary's line
    DefinitionVerdict definition;   // a definition's line
};

// The verdict of the line of length bytes (CR LF included) that is line
// line_number of the file. A cut line is refused unjudged; a definition's
// line without a problem is taken into check.definition at once.
LineVerdict line_verdict(LineCheck& check, const char* line, std::size_t length, long line_number, LineCut cut);

// The line as reading gave it.
struct ReadLine {
    Where where;                   // its text without the line end
    std::size_t length = 0;        // its bytes, the line end included
    LineCut cut = LineCut::None;
    std::size_t whole_text = 0;    // TooLong: the whole line's bytes before its line end
};

struct LineTaken {
    int row = -1;       // a dictionary entry that passed the rules: its row; else -1
    int rules_at = 0;   // the index in the findings of the rules' first finding
};

// Adds the findings of the line whose verdict is given. In a file known
// to be Shift-JIS (shift_jis), a refused line that reads as UTF-8 has that
// one problem, in place of the rules it breaks for being UTF-8.
LineTaken line_check(LineCheck& check, const LineVerdict& verdict, const ReadLine& read, bool shift_jis);
