// The pass over a keymap definition that every reader of one takes: lines
// from the reader and the judge of each. A step returns what it found; the
// caller (padgen's builder, the checker) takes it from there.
#pragma once

#include <cstddef>

#include "definition_line.h"
#include "entry_reader.h"

struct DefinitionStep {
    enum class Kind {
        Line,       // a whole line, judged (judged.kind is Refused if it breaks a syntax rule)
        Refused,    // the reader refused the line (read: NoLineBreak or Overflow)
        End,        // the end of the input
        ReadError,  // the file could not be read
    };
    Kind kind = Kind::End;
    const char* line = nullptr;  // the line, or the bytes read of it, of size bytes
    std::size_t size = 0;
    LineRead read = LineRead::Line;
    DefinitionLine judged;
};

// The next line of the open definition. After anything but Line the pass
// cannot go on.
DefinitionStep definition_step(EntryReader& reader);
