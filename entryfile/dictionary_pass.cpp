#include "dictionary_pass.h"

#include <cstdlib>
#include <cstring>

#include "row_proof.h"

// The pass before its first step, fast path on.
static void make_fresh(DictionaryPass& pass)
{
    pass.tracker = RowTracker{};
    pass.offset = 0;
    pass.lines = 0;
    pass.proof_stopped = false;
    pass.fast = true;
}

bool start_dictionary_pass(DictionaryPass& pass, const char* path)
{
    make_fresh(pass);
    const char* fast = std::getenv("ZELKO_FAST_PATH");
    pass.fast = !fast || std::strcmp(fast, "off") != 0;
    return open_entry_file(pass.reader, path);
}

void start_dictionary_pass_on(DictionaryPass& pass, int fd)
{
    make_fresh(pass);
    attach_entry_file(pass.reader, fd);
}

// Takes from the reader, in the current row, every line the fast path
// proves, span after span, until it meets a line it leaves to the
// reference path or the end of the block. The lines taken lie one after
// the other in the block.
static DictionaryStep take_proven_lines(DictionaryPass& pass)
{
    DictionaryStep step;
    step.kind = DictionaryStep::Kind::Taken;
    step.proven = true;
    for (;;) {
        LineSpan span = pass.reader.whole_lines();
        RowProof proof = prove_row_lines(span, pass.tracker.cur);
        if (step.bytes == nullptr)
            step.bytes = span.bytes;
        pass.reader.skip_lines(proof.bytes);
        step.size += proof.bytes;
        step.lines += proof.lines;
        if (proof.bytes == 0 || proof.bytes < span.size)
            break;  // a line for the reference path, or the end of the block
    }
    pass.offset += static_cast<std::int64_t>(step.size);
    pass.lines += step.lines;
    return step;
}

// One line through the reference path: the reader, the judge, the tracker.
static DictionaryStep take_line(DictionaryPass& pass)
{
    DictionaryStep step;
    EntryReader& reader = pass.reader;
    step.read = reader.read_line();
    step.bytes = reader.line;
    switch (step.read) {
    case LineRead::Line:
        break;
    case LineRead::End:
        step.kind = DictionaryStep::Kind::End;
        return step;
    case LineRead::ReadError:
        step.kind = DictionaryStep::Kind::ReadError;
        return step;
    case LineRead::NoLineBreak:
    case LineRead::Overflow:
        step.kind = DictionaryStep::Kind::Refused;
        step.size = reader.fill;
        return step;
    }
    step.size = reader.length;
    step.judged = judge_dictionary_line(reader.line, reader.length);
    if (step.judged.refused()) {
        step.kind = DictionaryStep::Kind::Refused;
        return step;
    }
    step.row = pass.tracker.add_entry(step.judged.row, pass.offset);
    if (step.row.kind == RowStep::Kind::RowGoesBack) {
        step.kind = DictionaryStep::Kind::RowGoesBack;
        return step;
    }
    step.kind = step.row.kind == RowStep::Kind::RowTooLarge ? DictionaryStep::Kind::RowTooLarge
                                                             : DictionaryStep::Kind::Taken;
    step.lines = 1;
    pass.offset += static_cast<std::int64_t>(reader.length);
    pass.lines += 1;
    return step;
}

DictionaryStep dictionary_step(DictionaryPass& pass)
{
    // After a run of proven lines, the line that stopped the proof is the
    // reference path's: trying the fast path on it again would find the same.
    if (pass.fast && !pass.proof_stopped) {
        DictionaryStep proven = take_proven_lines(pass);
        if (proven.lines > 0) {
            pass.proof_stopped = true;
            return proven;
        }
    }
    pass.proof_stopped = false;
    return take_line(pass);
}

RowStep finish_dictionary_pass(DictionaryPass& pass)
{
    close_entry_file(pass.reader);
    return pass.tracker.finish(pass.offset);
}
