// Takes the pairs of one source into the store: decodes it (or converts
// each line straight to Shift-JIS), cuts each line, converts the reading
// and each word to Shift-JIS and holds them to the rules of an entry line. What cannot be written is a notice with its
// line and column, handed to the caller's sink as it is found.
#pragma once

#include <cstddef>

#include "entry_store.h"
#include "source_kind.h"

inline constexpr std::size_t NOTICE_TEXT_ROOM = 256;

struct Notice {
    long line = 0;    // from 1
    long column = 0;  // from 1, in display columns of the source's text
    char text[NOTICE_TEXT_ROOM] = {};
};

struct SourceCounts {
    long lines = 0;           // entry lines taken
    long joined = 0;          // entry lines whose reading an earlier line had
    long words = 0;           // words taken in
    long repeated = 0;        // words that were there already, kept once
    long computed = 0;        // SKK computed candidates left out
    long annotations = 0;     // SKK annotations cut off
    long okuri_blocks = 0;    // SKK okuri blocks left out
    long codes_changed = 0;   // CP932 codes written as the converter's code for their character
    long refused_entries = 0; // readings (with all their words) that cannot be written
    long refused_words = 0;   // words that cannot be written
};

// Where the notices go: say(context, notice) for each, in the order of the
// lines, unless say is null; count counts them either way.
struct NoticeSink {
    void (*say)(void* context, const Notice& notice) = nullptr;
    void* context = nullptr;
    long count = 0;
};

// Reads the size bytes of a source of kind into store (every pair that
// can be written), handing sink a notice for each reading or word that
// cannot, and marks the source's end in store (end_source). Nothing is
// added after a Ctrl-Z in a source of this project's format. What the
// source held is added to counts, so that one SourceCounts may total
// several sources.
void read_source(const SourceKind& kind, const char* bytes, std::size_t size, EntryStore& store,
                 SourceCounts& counts, NoticeSink& sink);
