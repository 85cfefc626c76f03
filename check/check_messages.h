// Every text that zelkocheck prints about the files it checks (its command
// line is in command_line.h): UTF-8, each a printf format, in English and
// in the catalog's words for the user's language. The %s
// arguments are UTF-8 too (Shift-JIS from the file is shown converted).
#pragma once

#include <iterator>

#include "translated.h"

enum class Message {
    // Files that cannot be read
    CannotOpen,
    CannotRead,

    // Problems of the whole file, each reported once
    ByteOrderMark,
    LooksLikeUtf8,
    LfLineEnds,
    Utf16File,
    DictionaryTooLarge,

    // Reading lines
    NoLineBreak,
    LoneLf,
    Utf8Line,
    LineTooLong,
    NulByte,
    CtrlZInLine,
    TextAfterCtrlZ,

    // The syntax rules of every entry line
    Tab,
    NoLeadingColon,
    InnerColon,
    NoHeaderSemicolon,
    TwoSemicolons,
    EmptyWord,
    NoFinalSlash,
    NoSlash,
    WrongWordCount,
    OneWordCount,

    // Dictionary rows
    NoRowHead,
    RowGoesBack,                   // after the row before it
    RowGoesBackBefore,             // before the row after it
    RowGoesBackEmpty,              // after the row before it; its row belongs before a line
    RowGoesBackEmptyBelongsAfter,  // after the row before it; its row belongs after a line
    RowGoesBackEmptyBefore,        // before the row after it; its row belongs before a line
    RowGoesBackEmptyBeforeBelongsAfter,
    RowTooLarge,
    RowNearLimit,
    RowNearLimitOneByte,
    RowsNearLimit,
    OneRowNearLimit,
    MissingRows,

    // What dicrows accepts but is almost surely a slip
    RepeatedWord,
    RepeatedLine,
    SplitReading,
    RepeatsPassed,
    NoCharacterPair,
    NoCharacterPairs,

    // Definition lines
    NoKeyName,
    DuplicateKey,
    InvalidOption,
    SingleByteWord,
    OtherClassCharacter,
    CharacterNotAllowed,
    LoneLeadByte,
    WordTooLong,

    // The end of a file's report
    TooManyErrors,
    StoppedAfterOneError,
    Summary,
};

struct MessageText {
    Message id;
    const char* format;
};

inline constexpr MessageText MESSAGES[] = {
    {Message::CannotOpen, N_("zelkocheck: %s: cannot open: %s\n")},
    {Message::CannotRead, N_("zelkocheck: %s: cannot read: %s\n")},

    {Message::ByteOrderMark, N_("the file starts with a UTF-8 byte order mark; %s reads it as part of the first line")},
    {Message::LooksLikeUtf8, N_("the file looks like UTF-8; convert it with iconv -f UTF-8 -t CP932")},
    {Message::LfLineEnds, N_("the file has LF line ends; %s needs CR LF")},
    {Message::Utf16File, N_("the file is UTF-16 (%s); convert it with iconv -f %s -t CP932")},
    {Message::DictionaryTooLarge, N_("the dictionary holds %lld bytes; an index describes at most %lld")},

    {Message::NoLineBreak, N_("the last line does not end in CR LF")},
    {Message::LoneLf, N_("the line ends in LF without CR; %s needs CR LF, and reads the next line as part of this one")},
    {Message::Utf8Line, N_("the line is UTF-8 in a Shift-JIS file; convert it with iconv -f UTF-8 -t CP932")},
    {Message::LineTooLong, N_("line of %zu bytes; a line holds at most %zu before its CR LF")},
    {Message::NulByte, N_("NUL byte in the line; %s does not check what follows it")},
    {Message::CtrlZInLine, N_("Ctrl-Z inside a line; %s ends the input here and passes over the line")},
    {Message::TextAfterCtrlZ, N_("text after a Ctrl-Z; %s ends the input at the Ctrl-Z")},

    {Message::Tab, N_("TAB character in the entry")},
    {Message::NoLeadingColon, N_("the entry does not start with \":\"")},
    {Message::InnerColon, N_("\":\" inside the entry; only its first byte may be \":\"")},
    {Message::NoHeaderSemicolon, N_("no \";\" before the first \"/\"; the header ends in \";\"")},
    {Message::TwoSemicolons, N_("second \";\" in the entry; only the header ends in \";\"")},
    {Message::EmptyWord, N_("empty word (\"//\")")},
    {Message::NoFinalSlash, N_("the entry does not end in \"/\"")},
    {Message::NoSlash, N_("no \"/\" in the entry; the words follow the header, each closed by \"/\"")},
    {Message::WrongWordCount, N_("%d words; a definition line has exactly %d")},
    {Message::OneWordCount, N_("%d word; a definition line has exactly %d")},

    {Message::NoRowHead, N_("\"%s\" heads no row; an entry starts with one of the hiragana row heads")},
    {Message::RowGoesBack, N_("entry of row %s out of order, after row %s; the entries of row %s stand at %s")},
    {Message::RowGoesBackBefore, N_("entry of row %s out of order, before row %s; the entries of row %s stand at %s")},
    {Message::RowGoesBackEmpty, N_("entry of row %s out of order, after row %s; row %s belongs before line %ld")},
    {Message::RowGoesBackEmptyBelongsAfter, N_("entry of row %s out of order, after row %s; row %s belongs after line %ld")},
    {Message::RowGoesBackEmptyBefore, N_("entry of row %s out of order, before row %s; row %s belongs before line %ld")},
    {Message::RowGoesBackEmptyBeforeBelongsAfter,
     N_("entry of row %s out of order, before row %s; row %s belongs after line %ld")},
    {Message::RowTooLarge, N_("row %s holds %lld bytes, %lld more than %lld (%s); it passes the limit at line %ld")},
    {Message::RowNearLimit, N_("row %s holds %lld bytes, within 5%% of its limit of %lld: %lld bytes of room left")},
    {Message::RowNearLimitOneByte, N_("row %s holds %lld bytes, within 5%% of its limit of %lld: %lld byte of room left")},
    {Message::RowsNearLimit, N_("%d rows are within 5%% of the limit of %lld bytes, the bytes of room left after each: %s; --room notes each at its first line")},
    {Message::OneRowNearLimit, N_("%d row is within 5%% of the limit of %lld bytes, the bytes of room left after each: %s; --room notes each at its first line")},
    {Message::MissingRows, N_("no entries for rows %s")},

    {Message::RepeatedWord, N_("word %d \"%s\" is the same as word %d of the entry")},
    {Message::RepeatedLine, N_("the same entry line as line %ld")},
    {Message::SplitReading, N_("reading \"%s\" also on line %ld, not next to this one; the entries of a reading usually stand together")},
    {Message::RepeatsPassed, N_("row %s: this entry and those after it are not compared for repeats; the first %u entries of a row are")},
    {Message::NoCharacterPair,
     N_("the bytes %s name no character of code page 932; iconv and the library's conversion refuse them")},
    {Message::NoCharacterPairs,
     N_("the bytes %s name no character of code page 932 (%ld such pairs in the line); iconv and the library's conversion refuse them")},

    {Message::NoKeyName, N_("\"%s\" names no key (K00-K14, A00-A14) and no option line (OPT)")},
    {Message::DuplicateKey, N_("key %s is defined twice (first at line %ld)")},
    {Message::InvalidOption, N_("word %d \"%s\" is no option; an option line takes -G, -g or empty words")},
    {Message::SingleByteWord,
     N_("word %d \"%s\" holds single-byte characters and is no special token (CR, TAB, SP, UP, YMD, MDH, HMS)")},
    {Message::OtherClassCharacter, N_("word %d: \"%s\" is a character of the %s keys, not of key %s")},
    {Message::CharacterNotAllowed, N_("word %d: \"%s\" is not allowed for key %s, which takes %s")},
    {Message::LoneLeadByte, N_("word %d ends in %s, the first byte of a double-byte character without its second")},
    {Message::WordTooLong, N_("word %d \"%s\" is too long for a word (%zu bytes at most)")},

    {Message::TooManyErrors, N_("note: stopped after %d errors; --max-errors 0 reports them all")},
    {Message::StoppedAfterOneError, N_("note: stopped after %d error; --max-errors 0 reports them all")},
    {Message::Summary, N_("%s, %s")},  // the counts of errors and of warnings
};

// What the words of each key class may hold, for CharacterNotAllowed.
inline constexpr const char* KANA_KEY_TAKES = N_("hiragana, full-width digits, ー, ヴ, ∴, … and punctuation");
inline constexpr const char* ALPHANUMERIC_KEY_TAKES =
    N_("full-width letters and digits, the full-width space and punctuation");

// The table is indexed by Message: each row must stand at its own place.
constexpr bool messages_in_order()
{
    for (unsigned i = 0; i < sizeof MESSAGES / sizeof MESSAGES[0]; ++i) {
        if (static_cast<unsigned>(MESSAGES[i].id) != i)
            return false;
    }
    return sizeof MESSAGES / sizeof MESSAGES[0] == static_cast<unsigned>(Message::Summary) + 1;
}
static_assert(messages_in_order());

// The format in the catalog's words, looked up once for each message: a
// report of many findings looks up no text twice.
inline const char* message_format(Message id)
{
    static const char* translated[std::size(MESSAGES)] = {};
    const char*& format = translated[static_cast<unsigned>(id)];
    if (!format)
        format = _(MESSAGES[static_cast<unsigned>(id)].format);
    return format;
}
