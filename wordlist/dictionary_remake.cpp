#include "dictionary_remake.h"

#include "dictionary_make.h"
#include "entry_store.h"
#include "source_read.h"

namespace {

struct FirstNotice {
    long line = 0;
};

void keep_first(void* context, const Notice& notice)
{
    FirstNotice& first = *static_cast<FirstNotice*>(context);
    if (first.line == 0)
        first.line = notice.line;
}

}  // namespace

Remade remake_dictionary(const char* bytes, std::size_t size)
{
    Remade remade;
    // The lines, and the first empty one: zelkodic passes over it where
    // the mend must keep it, so it is no line to take.
    long lines = 0;
    long empty = 0;
    for (std::size_t at = 0; at < size;) {
        std::size_t end = at;
        while (end < size && bytes[end] != '\n')
            ++end;
        ++lines;
        if (empty == 0 && (end == at || (end == at + 1 && bytes[at] == '\r')))
            empty = lines;
        at = end + 1;
    }
    if (empty != 0) {
        remade.line = empty;
        return remade;
    }

    SourceKind kind;
    kind.known = true;
    kind.format = SourceFormat::Zelko;
    kind.encoding = SourceEncoding::Cp932;
    EntryStore store;
    SourceCounts counts;
    FirstNotice first;
    NoticeSink sink;
    sink.say = keep_first;
    sink.context = &first;
    read_source(kind, bytes, size, store, counts, sink);
    if (sink.count > 0 || counts.lines != lines) {
        // A notice names its line; lines not taken without one end at a Ctrl-Z.
        remade.line = first.line != 0 ? first.line : counts.lines + 1;
        free_entry_store(store);
        return remade;
    }
    drop_lookup_tables(store);
    MadeDictionary made;
    DictionaryPlan plan = plan_dictionary(store, false, made);
    std::vector<int> over = rows_over_limit(made);
    if (!over.empty()) {
        remade.verdict = RemakeVerdict::RowOver;
        remade.row = over.front();
        remade.row_bytes = made.rows[over.front()].bytes;
    } else {
        hold_dictionary(store, plan, made);
        remade.verdict = RemakeVerdict::Made;
        remade.bytes = std::move(made.bytes);
    }
    free_entry_store(store);
    return remade;
}
