// Every text that zelkodic prints of its sources and of the dictionary it
// makes (its command line is in zelkodic_command.h, its summary in
// run_report.cpp): UTF-8, each a printf format, said after "zelkodic: "
// (and the file's name where one is named) or, for a notice of a line,
// after "FILE:LINE:COLUMN: SEVERITY: ".
#pragma once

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
    RowOverLimit,
    RowsOverLimit,
    TooLarge,
    NoEntryLeft,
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
    {ZelkodicMessage::CannotOpen, "cannot open: %s"},
    {ZelkodicMessage::CannotRead, "cannot read: %s"},
    {ZelkodicMessage::CannotReplace, "cannot replace: %s"},
    {ZelkodicMessage::CannotWrite, "cannot write: %s"},
    {ZelkodicMessage::OneReplaced, "cannot write: %s; %s is new, %s is as it was"},
    {ZelkodicMessage::OutOfMemory, "out of memory; nothing written"},

    {ZelkodicMessage::LeftOut, "%.*s; left out"},
    {ZelkodicMessage::NotWritten, "%.*s"},

    {ZelkodicMessage::Errors, "%ld %s; nothing written (--skip leaves out what cannot be written)"},
    {ZelkodicMessage::RowOverLimit, "row %s holds %lld bytes, %lld over its limit of %lld (--fit keeps what fits)"},
    {ZelkodicMessage::RowsOverLimit, "nothing written"},
    {ZelkodicMessage::TooLarge, "the dictionary would hold %zu bytes; an index describes at most %lld bytes; nothing written"},
    {ZelkodicMessage::NoEntryLeft, "no entry is left of the %ld entry %s read; nothing written"},
    {ZelkodicMessage::JudgeRefused, "internal error: the dictionary made fails the rules of its lines; nothing written"},
    {ZelkodicMessage::NotUtf8, "internal error: the dictionary made does not convert to UTF-8"},

    {ZelkodicMessage::NoEntryLine, "the sources hold no entry line: the dictionary is empty"},
    {ZelkodicMessage::RowLeftOut, "row %s: %ld %s with %ld %s left out to fit %lld bytes"},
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

inline const char* message_format(ZelkodicMessage id)
{
    return ZELKODIC_MESSAGES[static_cast<unsigned>(id)].format;
}
