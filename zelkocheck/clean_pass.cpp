#include "clean_pass.h"

#include <cstring>

#include "dictionary_pass.h"

namespace {

// The state is large, and there is one file at a time.
DictionaryPass pass;

// Whether a step leaves nothing for the full pass to report: lines taken
// in order, none of the reference path's with a NUL byte, the end not at a
// Ctrl-Z. Rows passed over are noted for the warning at the end.
bool clean(const DictionaryStep& step, DictionaryCheck& check)
{
    switch (step.kind) {
    case DictionaryStep::Kind::Taken:
        if (!step.proven && std::memchr(step.bytes, '\0', step.size))
            return false;
        note_empty_rows(check, step.row);
        return true;
    case DictionaryStep::Kind::End:
        return !pass.reader.ended;
    default:
        return false;
    }
}

}  // namespace

bool take_clean_dictionary(const char* path, DictionaryCheck& check)
{
    if (!start_dictionary_pass(pass, path))
        return false;
    bool clean_so_far = true;
    for (;;) {
        DictionaryStep step = dictionary_step(pass);
        clean_so_far = clean(step, check);
        if (!clean_so_far || step.kind == DictionaryStep::Kind::End)
            break;
    }
    close_entry_file(pass.reader);
    check.tracker = pass.tracker;
    check.offset = pass.offset;
    return clean_so_far;
}
