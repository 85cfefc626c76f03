// Every text that zelkocheck prints about the files it checks (its command
// line is in command_line.h): UTF-8, each a printf format. The %s
// arguments are UTF-8 too (Shift-JIS from the file is shown converted).
#pragma once

// Gives each text a number and finds its printf format by it: message_format takes the number of a
// Message as the place in MESSAGES. The two lists must therefore keep one order, which
// messages_in_order checks at compile time. No enumerator sets a value, so they run from 0 without
// gaps. A new text needs an enumerator and a row at the same place in both lists, ahead of
// Summary, by which the check knows how many rows to expect.
enum class Message {
    // Files that cannot be read
    CannotOpen,
    // The formats of CannotOpen and CannotRead are whole output lines, with the program's name and
    // a newline; the other rows hold neither.
    CannotRead,

    // Problems of the whole file, each reported once
    ByteOrderMark,
    LooksLikeUtf8,
    LfLineEnds,
    Utf16File,
    DictionaryTooLarge,

    // Reading lines
    NoLineBreak,
    // For one line, where LfLineEnds speaks for the whole file.
    LoneLf,
    // For one line of a file that is otherwise Shift-JIS; LooksLikeUtf8 speaks for the whole file.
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
    // Separate from NoFinalSlash: with no "/" at all there is no word that could be closed.
    NoSlash,
    WrongWordCount,

    // Dictionary rows
    NoRowHead,
    RowGoesBack,
    // For a row without an entry so far: RowGoesBack can name the lines of the row's entries,
    // while here the place has to be told by the first later row that has some.
    RowGoesBackEmpty,
    RowTooLarge,
    RowNearLimit,
    // One text for all such rows together; with --room each row gets its own RowNearLimit instead.
    RowsNearLimit,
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
    // Has to stay last: its number plus one, 45 + 1 = 46, is the row count that messages_in_order
    // expects. An enumerator put after it would pass the check without a row, and message_format
    // would then read past the table.
    Summary,
};

// The lookup goes by place and does not read id, which is there for messages_in_order to compare.
struct MessageText {
    Message id;
    const char* format;
};

// The array takes its size from its rows, so a row left out moves up all that follow: without the
// one of RepeatedWord (30), RepeatedLine (31) would stand at place 30. In a format a percent sign
// is written %%, as in "within 5%%".
inline constexpr MessageText MESSAGES[] = {
    {Message::CannotOpen, "zelkocheck: %s: cannot open: %s\n"},
    {Message::CannotRead, "zelkocheck: %s: cannot read: %s\n"},

    {Message::ByteOrderMark, "the file starts with a UTF-8 byte order mark; %s reads it as part of the first line"},
    {Message::LooksLikeUtf8, "the file looks like UTF-8; convert it with iconv -f UTF-8 -t CP932"},
    {Message::LfLineEnds, "the file has LF line ends; %s needs CR LF"},
    {Message::Utf16File, "the file is UTF-16 (%s); convert it with iconv -f %s -t CP932"},
    {Message::DictionaryTooLarge, "the dictionary holds %lld bytes; an index describes at most %lld"},

    {Message::NoLineBreak, "the last line does not end in CR LF"},
    {Message::LoneLf, "the line ends in LF without CR; %s needs CR LF, and reads the next line as part of this one"},
    {Message::Utf8Line, "the line is UTF-8 in a Shift-JIS file; convert it with iconv -f UTF-8 -t CP932"},
    {Message::LineTooLong, "line of %zu bytes; a line holds at most %zu before its CR LF"},
    {Message::NulByte, "NUL byte in the line; %s does not check what follows it"},
    {Message::CtrlZInLine, "Ctrl-Z inside a line; %s ends the input here and passes over the line"},
    {Message::TextAfterCtrlZ, "text after a Ctrl-Z; %s ends the input at the Ctrl-Z"},

    {Message::Tab, "TAB character in the entry"},
    {Message::NoLeadingColon, "the entry does not start with \":\""},
    {Message::InnerColon, "\":\" inside the entry; only its first byte may be \":\""},
    {Message::NoHeaderSemicolon, "no \";\" before the first \"/\"; the header ends in \";\""},
    {Message::TwoSemicolons, "second \";\" in the entry; only the header ends in \";\""},
    {Message::EmptyWord, "empty word (\"//\")"},
    {Message::NoFinalSlash, "the entry does not end in \"/\""},
    {Message::NoSlash, "no \"/\" in the entry; the words follow the header, each closed by \"/\""},
    {Message::WrongWordCount, "%d words; a definition line has exactly %d"},

    {Message::NoRowHead, "\"%s\" heads no row; an entry starts with one of the hiragana row heads"},
    {Message::RowGoesBack, "entry of row %s out of order, %s row %s; the entries of row %s stand at %s"},
    {Message::RowGoesBackEmpty, "entry of row %s out of order, %s row %s; row %s belongs %s line %ld"},
    {Message::RowTooLarge, "row %s holds %lld bytes, %lld more than %lld (%s); it passes the limit at line %ld"},
    {Message::RowNearLimit, "row %s holds %lld bytes, within 5%% of its limit of %lld: %lld %s of room left"},
    {Message::RowsNearLimit, "%d %s within 5%% of the limit of %lld bytes, the bytes of room left after each: %s; --room notes each at its first line"},
    {Message::MissingRows, "no entries for rows %s"},

    {Message::RepeatedWord, "word %d \"%s\" is the same as word %d of the entry"},
    {Message::RepeatedLine, "the same entry line as line %ld"},
    {Message::SplitReading, "reading \"%s\" also on line %ld, not next to this one; the entries of a reading usually stand together"},
    {Message::RepeatsPassed, "row %s: this entry and those after it are not compared for repeats; the first %u entries of a row are"},
    {Message::NoCharacterPair,
     "the bytes %s name no character of code page 932; iconv and the library's conversion refuse them"},
    {Message::NoCharacterPairs,
     "the bytes %s name no character of code page 932 (%ld such pairs in the line); iconv and the library's conversion refuse them"},

    {Message::NoKeyName, "\"%s\" names no key (K00-K14, A00-A14) and no option line (OPT)"},
    {Message::DuplicateKey, "key %s is defined twice (first at line %ld)"},
    {Message::InvalidOption, "word %d \"%s\" is no option; an option line takes -G, -g or empty words"},
    {Message::SingleByteWord,
     "word %d \"%s\" holds single-byte characters and is no special token (CR, TAB, SP, UP, YMD, MDH, HMS)"},
    {Message::OtherClassCharacter, "word %d: \"%s\" is a character of the %s keys, not of key %s"},
    {Message::CharacterNotAllowed, "word %d: \"%s\" is not allowed for key %s, which takes %s"},
    {Message::LoneLeadByte, "word %d ends in %s, the first byte of a double-byte character without its second"},
    {Message::WordTooLong, "word %d \"%s\" is too long for a word (%zu bytes at most)"},

    {Message::TooManyErrors, "note: stopped after %d errors; --max-errors 0 reports them all"},
    {Message::Summary, "%d %s, %d %s"},
};

// What the words of each key class may hold, for CharacterNotAllowed.
inline constexpr const char* KANA_KEY_TAKES = "hiragana, full-width digits, ー, ヴ, ∴, … and punctuation";
// Completes "which takes %s" in CharacterNotAllowed, hence a phrase with no capital and no full
// stop.
inline constexpr const char* ALPHANUMERIC_KEY_TAKES = "full-width letters and digits, the full-width space and punctuation";

// The table is indexed by Message: each row must stand at its own place.
constexpr bool messages_in_order()
{
    // Finds a row that is swapped, doubled or left out before the end, since the id there differs
    // from its place.
    for (unsigned i = 0; i < sizeof MESSAGES / sizeof MESSAGES[0]; ++i) {
        if (static_cast<unsigned>(MESSAGES[i].id) != i)
            return false;
    }
    // The loop sees only the rows there are, so rows missing at the end show up only in this
    // count.
    return sizeof MESSAGES / sizeof MESSAGES[0] == static_cast<unsigned>(Message::Summary) + 1;
}
// Makes a misplaced row a compile error in each source file that includes this header. It checks
// places only, not the conversions within a format.
static_assert(messages_in_order());

inline const char* message_format(Message id)
{
    // There is no range check: id must be one of the named enumerators.
    return MESSAGES[static_cast<unsigned>(id)].format;
}
