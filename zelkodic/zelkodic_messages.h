// Every text that zelkodic prints of its sources and of the dictionary it
// makes (its command line is in zelkodic_command.h, its summary in
// run_report.cpp): UTF-8, each a printf format, said after "zelkodic: "
// (and the file's name where one is named) or, for a notice of a line,
// after "FILE:LINE:COLUMN: SEVERITY: "; in English and in the catalog's
// words for the user's language.
#pragma once

#include <iterator>

#include "translated.h"

enum class ZelkodicMessage {
    // Files that cannot be read, or written
    CannotOpen,
    CannotRead,
    CannotReplace,
    CannotWrite,
    OneReplaced,
    OutOfMemory,

    // A notice of a line of a source
    LeftOut,
    NotWritten,

    // Why nothing is written
    Errors,
    OneError,
    RowOverLimit,
    RowsOverLimit,
    TooLarge,
    NoEntryLeft,
    NoEntryLeftOfOne,
    JudgeRefused,
    NotUtf8,

    // What is written
    NoEntryLine,
    RowLeftOut,
};

struct ZelkodicMessageText {
    ZelkodicMessage id;
    const char* format;
};

inline constexpr ZelkodicMessageText ZELKODIC_MESSAGES[] = {
    {ZelkodicMessage::CannotOpen, N_("cannot open: %s")},
    {ZelkodicMessage::CannotRead, N_("cannot read: %s")},
    {ZelkodicMessage::CannotReplace, N_("cannot replace: %s")},
    {ZelkodicMessage::CannotWrite, N_("cannot write: %s")},
    {ZelkodicMessage::OneReplaced, N_("cannot write: %s; %s is new, %s is as it was")},
    {ZelkodicMessage::OutOfMemory, N_("out of memory; nothing written")},

    {ZelkodicMessage::LeftOut, N_("%.*s; left out")},
    {ZelkodicMessage::NotWritten, N_("%.*s")},

    {ZelkodicMessage::Errors, N_("%ld errors; nothing written (--skip leaves out what cannot be written)")},
    {ZelkodicMessage::OneError, N_("%ld error; nothing written (--skip leaves out what cannot be written)")},
    {ZelkodicMessage::RowOverLimit, N_("row %s holds %lld bytes, %lld over its limit of %lld (--fit keeps what fits)")},
    {ZelkodicMessage::RowsOverLimit, N_("nothing written")},
    {ZelkodicMessage::TooLarge, N_("the dictionary would hold %zu bytes; an index describes at most %lld bytes; nothing written")},
    {ZelkodicMessage::NoEntryLeft, N_("no entry is left of the %ld entry lines read; nothing written")},
    {ZelkodicMessage::NoEntryLeftOfOne, N_("no entry is left of the %ld entry line read; nothing written")},
    {ZelkodicMessage::JudgeRefused, N_("internal error: the dictionary made fails the rules of its lines; nothing written")},
    {ZelkodicMessage::NotUtf8, N_("internal error: the dictionary made does not convert to UTF-8")},

    {ZelkodicMessage::NoEntryLine, N_("the sources hold no entry line: the dictionary is empty")},
    // The counts of entries and of words, each in the catalog's form for it.
    {ZelkodicMessage::RowLeftOut, N_("row %s: %s with %s left out to fit %lld bytes")},
};

// The table is indexed by ZelkodicMessage: each row must stand at its own place.
constexpr bool zelkodic_messages_in_order()
{
    for (unsigned i = 0; i < sizeof ZELKODIC_MESSAGES / sizeof ZELKODIC_MESSAGES[0]; ++i) {
        if (static_cast<unsigned>(ZELKODIC_MESSAGES[i].id) != i)
            return false;
    }
    return sizeof ZELKODIC_MESSAGES / sizeof ZELKODIC_MESSAGES[0] ==
           static_cast<unsigned>(ZelkodicMessage::RowLeftOut) + 1;
}
static_assert(zelkodic_messages_in_order());

// The format in the catalog's words, looked up once for each message.
inline const char* message_format(ZelkodicMessage id)
{
    static const char* translated[std::size(ZELKODIC_MESSAGES)] = {};
    const char*& format = translated[static_cast<unsigned>(id)];
    if (!format)
        format = _(ZELKODIC_MESSAGES[static_cast<unsigned>(id)].format);
    return format;
}
