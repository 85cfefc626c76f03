/*
 * Turns one read from the entry reader into a step for the caller, running the judge only on whole
 * lines.
 */
#include "definition_pass.h"

DefinitionStep definition_step(EntryReader& reader)
{
    DefinitionStep step;
    step.read = reader.read_line();
    step.line = reader.line;
    switch (step.read) {
    case LineRead::Line:
        step.kind = DefinitionStep::Kind::Line;
        step.size = reader.length;
        step.judged = judge_definition_line(reader.line, reader.length);
        return step;
    case LineRead::End:
        step.kind = DefinitionStep::Kind::End;
        return step;
    case LineRead::ReadError:
        step.kind = DefinitionStep::Kind::ReadError;
        return step;
    case LineRead::NoLineBreak:
    case LineRead::Overflow:
        step.kind = DefinitionStep::Kind::Refused;
        // There is no whole line here, so the size is the bytes read so far, not reader.length.
        step.size = reader.fill;
        return step;
    }
    return step;
}
