#include "source_read.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary_line.h"
#include "kana_rows.h"
#include "entry_line.h"
#include "source_line.h"
#include "text.h"
#include "translated.h"

namespace {

// The bytes a reading and a word may never hold, though the syntax rules
// do not name them: a line ends at CR LF, a Ctrl-Z ends the input, and a
// NUL hides the rest of a line from its readers.
bool ends_a_line(unsigned char byte)
{
    return byte == '\0' || byte == '\r' || byte == '\n' || byte == END_OF_FILE_MARK;
}

// The shortest word, which stands for any when a reading is judged alone.
constexpr char SOME_WORD[] = "x";

// The bytes of the longest reading that a line holds with SOME_WORD:
// ":" reading ";/" word "/" CR LF.
constexpr std::size_t LONGEST_READING = LONGEST_LINE - (1 + 2 + (sizeof SOME_WORD - 1) + 1 + 2);

// The row that the Shift-JIS reading heads, as the judge reads its first
// two bytes; -1 for none. A reading shorter than a row head (two bytes,
// neither ';' nor '/') heads none, whatever follows it in the line.
int reading_row(std::string_view reading)
{
    char key[3] = {reading.size() >= 2 ? reading[0] : '\0', reading.size() >= 2 ? reading[1] : '\0', '\0'};
    return row_of(key);
}

// Puts in *judged what the judge says of the line ":" reading ";/" word
// "/" CR LF; false, with nothing judged, if the line would be longer than
// LONGEST_LINE.
bool judge_pair(std::string_view reading, std::string_view word, DictionaryLine* judged)
{
    char line[LONGEST_LINE];
    if (reading.size() + word.size() > sizeof line - 6)
        return false;
    std::size_t length = 0;
    line[length++] = ':';
    std::memcpy(line + length, reading.data(), reading.size());
    length += reading.size();
    line[length++] = ';';
    line[length++] = '/';
    std::memcpy(line + length, word.data(), word.size());
    length += word.size();
    std::memcpy(line + length, "/\r\n", 3);
    length += 3;
    *judged = judge_dictionary_line(line, length);
    return true;
}

static_assert([] {
    for (int byte = 0x40; byte < 256; ++byte) {
        if (FORBIDDEN_BYTES.marked[byte])
            return false;
    }
    return true;
}(), "forbidden_in passes over bytes of 0x40 and above eight at a time");

// The character of the syntax that a piece holds and may not, for a
// message; nullptr if it holds none.
const char* forbidden_in(const char* text, std::size_t size, std::size_t* at)
{
    // Every marked byte lies below 0x40, where no byte of a double-byte
    // code does: eight bytes of which none does are passed over at once.
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, text + i, 8);
        if (((eight - 0x40 * ONES) & ~eight & 0x80 * ONES) != 0)
            break;  // a byte below 0x40 among them
    }
    for (; i < size; ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (!FORBIDDEN_BYTES.marked[byte])
            continue;
        *at = i;
        switch (byte) {
        case ':': return "\":\"";
        case ';': return "\";\"";
        case '/': return "\"/\"";
        case '\t': return _("a TAB");
        default:
            if (ends_a_line(byte))
                return byte == END_OF_FILE_MARK ? _("a Ctrl-Z") : byte == '\0' ? _("a NUL") : _("a line end");
        }
    }
    return nullptr;
}

struct LineContext {
    const SourceKind* kind;
    const char* line;
    long number;
    NoticeSink* sink;
    std::vector<Notice>* held = nullptr;  // if set, the notices wait here to be said in order
    // Set for a line converted straight to Shift-JIS as a whole (line
    // holds its Shift-JIS). A notice after ASCII alone is said as in
    // UTF-8, which has the same bytes there; any other is not said but set
    // here, and the line is taken again in UTF-8, where its columns are
    // counted.
    bool* stopped = nullptr;
};

// Adds a notice at byte at of the line.
void notice(const LineContext& context, std::size_t at, const char* format, const char* a = "", const char* b = "")
{
    if (context.stopped != nullptr && (*context.stopped || first_high_byte(context.line, at) >= 0)) {
        *context.stopped = true;
        return;
    }
    Notice n;
    n.line = context.number;
    n.column = static_cast<long>(utf8_columns(context.line, at)) + 1;
    std::snprintf(n.text, sizeof n.text, _(format), a, b);
    if (context.held != nullptr) {
        context.held->push_back(n);
        return;
    }
    context.sink->count += 1;
    if (context.sink->say != nullptr)
        context.sink->say(context.sink->context, n);
}

// Sets *sjis to a piece of the line in Shift-JIS: converted into room,
// or where it lies in a line converted as a whole. On a fault adds the
// notice (what names the piece: "reading" or "word") and returns false.
bool convert_piece(const LineContext& context, ByteRange piece, const char* what, std::string& room,
                   std::string_view* sjis)
{
    if (context.stopped != nullptr) {
        *sjis = std::string_view(context.line + piece.at, piece.size);
        return true;
    }
    std::string& out = room;
    out.resize(piece.size * 2 + 4);
    Converted converted = convert_to_sjis(context.line + piece.at, piece.size, out.data(), out.size());
    if (converted.fault == TextFault::None) {
        *sjis = std::string_view(out.data(), converted.written);
        return true;
    }
    std::size_t at = piece.at + converted.at;
    bool reading = std::strcmp(what, "reading") == 0;
    if (converted.fault == TextFault::NoSjisCode) {
        char character[48];
        Utf8Character c = decode_utf8(reinterpret_cast<const unsigned char*>(context.line + at), piece.at + piece.size - at);
        std::snprintf(character, sizeof character, "U+%04lX \"%.*s\"", static_cast<unsigned long>(converted.point),
                      static_cast<int>(c.length), context.line + at);
        notice(context, at, reading ? N_("the reading holds %s, which code page 932 does not hold")
                                    : N_("the word holds %s, which code page 932 does not hold"), character);
    } else {
        char encoding[96];
        std::snprintf(encoding, sizeof encoding, "%s", encoding_name(context.kind->encoding));
        notice(context, at, reading ? N_("the reading holds a byte that is no %s character")
                                    : N_("the word holds a byte that is no %s character"), encoding);
    }
    return false;
}

// Whether the Shift-JIS reading may head an entry; adds the notice if not.
bool reading_fits(const LineContext& context, ByteRange piece, std::string_view reading)
{
    std::size_t at = 0;
    const char* forbidden = forbidden_in(reading.data(), reading.size(), &at);
    if (forbidden != nullptr) {
        // The bytes before it are the same in the source: ASCII is kept.
        const char* source = context.line + piece.at;
        const char* found = static_cast<const char*>(std::memchr(source, reading[at], piece.size));
        notice(context, found ? static_cast<std::size_t>(found - context.line) : piece.at,
               N_("the reading holds %s, which an entry line may not hold there"), forbidden);
        return false;
    }
    DictionaryLine judged;
    if (!judge_pair(reading, SOME_WORD, &judged)) {
        notice(context, piece.at, N_("the reading is too long: with a word it does not fit a line of %s bytes"), "1023");
        return false;
    }
    if (judged.rule != SyntaxRule::None) {
        notice(context, piece.at, N_("the reading breaks the syntax of an entry line"));
        return false;
    }
    if (judged.row < 0) {
        // Its character is named in the source's UTF-8: a line converted
        // straight is taken again so.
        if (context.stopped != nullptr) {
            *context.stopped = true;
            return false;
        }
        const char* first = context.line + piece.at;
        Utf8Character c;
        if (piece.size > 0)
            c = decode_utf8(reinterpret_cast<const unsigned char*>(first), piece.size);
        char character[16];
        std::snprintf(character, sizeof character, "%.*s", static_cast<int>(c.length), first);
        notice(context, piece.at, N_("the reading's first character \"%s\" heads no row"), character);
        return false;
    }
    return true;
}

// Whether the Shift-JIS word may stand in an entry of reading; adds the
// notice if not.
bool word_fits(const LineContext& context, ByteRange piece, std::string_view reading, std::string_view word)
{
    if (word.empty()) {
        notice(context, piece.at, N_("an empty word"));
        return false;
    }
    std::size_t at = 0;
    const char* forbidden = forbidden_in(word.data(), word.size(), &at);
    if (forbidden != nullptr) {
        const char* source = context.line + piece.at;
        const char* found = static_cast<const char*>(std::memchr(source, word[at], piece.size));
        notice(context, found ? static_cast<std::size_t>(found - context.line) : piece.at,
               N_("the word holds %s, which an entry line may not hold"), forbidden);
        return false;
    }
    if (1 + reading.size() + 2 + word.size() + 1 + 2 > LONGEST_LINE) {
        notice(context, piece.at, N_("the word is too long: with its reading it does not fit a line of %s bytes"),
               "1023");
        return false;
    }
    return true;
}

// A word of a line, checked.
struct CheckedWord {
    ByteRange piece;
    bool fits = false;        // converted, and word_fits took it
    const char* bytes = nullptr;  // fits: its bytes in a line converted whole, or
    std::size_t at = 0;           // else in the joined line
    std::size_t size = 0;
    std::size_t notices = 0;  // the held notices up to and including its own
};

// The work space of the lines of a source, kept from one line to the next.
struct LineWork {
    SourceLine cut;
    std::string joined;
    std::vector<Notice> held;
    std::vector<CheckedWord> checked;
    std::string reading;  // room for the conversions of the pieces
    std::string word;
};

// Takes the line of context (length bytes, its line end taken off) into
// store, saying its notices. A line converted straight (context.stopped
// set) is taken only if it has no notice to say that needs its UTF-8:
// else it returns false with nothing changed or said, for the caller to
// take it again in UTF-8.
bool take_line(const LineContext& context, std::size_t length, LineWork& work, EntryStore& store,
               SourceCounts& counts)
{
    const SourceKind& kind = *context.kind;
    const char* line = context.line;
    bool straight = context.stopped != nullptr;
    NoticeSink& sink = *context.sink;
    SourceLine& cut = work.cut;
    std::string& joined = work.joined;
    std::vector<Notice>& held = work.held;
    std::vector<CheckedWord>& checked = work.checked;
    std::string_view reading;  // in work.reading, or in the line
    std::string_view word;     // in work.word, or in the line
    // Nothing is added to the store or said before the last point where a
    // straight line may stop; the counts are put back.
    const SourceCounts before = counts;
    auto stops = [&] {
        if (!straight || !*context.stopped)
            return false;
        counts = before;
        return true;
    };
    cut_source_line(kind.format, line, length, &cut);
    if (cut.kind == SourceLine::Kind::Blank)
        return true;
    if (cut.kind == SourceLine::Kind::Malformed) {
        notice(context, cut.at, N_("no %s entry: %s"), format_name(kind.format), cut.why);
        if (stops())
            return false;
        counts.refused_entries += 1;
        return true;
    }
    counts.computed += cut.computed;
    counts.annotations += cut.annotations;
    counts.okuri_blocks += cut.okuri_blocks;
    // The words' notices are held until every word is checked: a line
    // converted straight may stop at a later word, to be taken again in
    // UTF-8, and must have said nothing by then.
    // A reading that holds a forbidden byte or heads no row refuses the
    // line (reading_fits says why) before its words are converted and
    // checked: their notices would not be said.
    int row = -1;
    std::size_t at_forbidden = 0;
    bool refused = !convert_piece(context, cut.reading, "reading", work.reading, &reading);
    if (!refused) {
        row = reading_row(reading);
        if (row < 0 || reading.size() > LONGEST_READING ||
            forbidden_in(reading.data(), reading.size(), &at_forbidden) != nullptr) {
            [[maybe_unused]] bool fits = reading_fits(context, cut.reading, reading);
            assert(!fits);  // the judge finds the row of the same two bytes, and the line too long
            refused = true;
        }
    }
    if (refused) {
        if (stops())
            return false;
        counts.refused_entries += 1;
        return true;
    }
    // The reading's place in the store is fetched while the words are
    // converted and judged.
    std::uint32_t hash = reading_hash(reading);
    prefetch_reading(store, hash);
    // The words of a line converted whole stay where they are in it; the
    // others are held in the joined line ":" reading ";/" words "/" CR LF,
    // which a debug build makes of every line, for the assertion below.
    bool joining = !straight;
#ifndef NDEBUG
    joining = true;
#endif
    if (joining) {
        joined.assign(1, ':');
        joined += reading;
        joined += ";/";
    }
    bool any_fits = false;
    held.clear();
    checked.clear();
    LineContext holding = context;
    holding.held = &held;
    for (const ByteRange& piece : cut.words) {
        // Made where it is kept, a field at a time: a whole one made
        // aside and copied would wait for its fields' stores.
        CheckedWord& one = checked.emplace_back();
        one.piece = piece;
        if (convert_piece(holding, piece, "word", work.word, &word) && word_fits(holding, piece, reading, word)) {
            one.fits = true;
            any_fits = true;
            one.size = word.size();
            if (straight)
                one.bytes = word.data();
            if (joining) {
                one.at = joined.size();
                joined += word;
                joined += '/';
            }
        }
        one.notices = held.size();
    }
    if (joining) {
        if (!any_fits)
            joined += SOME_WORD + std::string("/");
        joined += "\r\n";
    }
    // Neither the reading nor a word that fits holds a byte that the
    // syntax rules look at (forbidden_in), so the line they make keeps
    // those rules: as its first two bytes (after the ':') head a row, the
    // judge takes it whole, and so each pair of the reading and a word. The
    // judge sees each line written all the same (passes_the_judge).
    assert(!judge_dictionary_line(joined.data(), joined.size()).refused());
    if (stops())
        return false;
    counts.lines += 1;
    long entry = -1;
    std::size_t said = 0;
    for (const CheckedWord& one : checked) {
        for (; said < one.notices; ++said) {
            sink.count += 1;
            if (sink.say != nullptr)
                sink.say(sink.context, held[said]);
        }
        if (!one.fits) {
            counts.refused_words += 1;
            continue;
        }
        std::string_view taken(one.bytes != nullptr ? one.bytes : joined.data() + one.at, one.size);
        if (entry < 0) {
            bool created = false;
            entry = static_cast<long>(entry_of_hash(store, reading, hash, row, &created));
            counts.joined += created ? 0 : 1;
        }
        if (add_word(store, static_cast<std::size_t>(entry), taken))
            counts.words += 1;
        else
            counts.repeated += 1;
    }
    return true;
}

// Lines of an SKK source, converted straight, that cut_skk_checked took
// and whose readings head a row: they wait to be put into the store
// together, so that the places of their readings, fetched as each is
// cut, are at hand when they are looked up, instead of each look-up
// waiting for memory in turn. They are put in in their order, before any
// other line is taken.
constexpr std::size_t BATCH_LINES = 16;
constexpr std::size_t BATCH_BYTES = std::size_t{1} << 16;

struct BatchedLine {
    const char* line;  // in LineBatch::bytes
    CheckedSkkLine cut;
    std::uint32_t hash;  // of the reading
    int row;
    std::size_t first_word;  // in LineBatch::words
    std::size_t word_count;
};

struct LineBatch {
    std::vector<char> bytes;  // the lines' Shift-JIS, BATCH_BYTES of room
    std::size_t used = 0;
    BatchedLine lines[BATCH_LINES];
    std::size_t count = 0;
    std::vector<ByteRange> words;
    std::vector<std::uint32_t> low;  // of the line being cut, BATCH_BYTES / 2 of room
};

// Puts the lines of batch into store, in their order, as take_line would,
// and empties it.
void put_batch(LineBatch& batch, EntryStore& store, SourceCounts& counts)
{
    for (std::size_t n = 0; n < batch.count; ++n) {
        const BatchedLine& one = batch.lines[n];
        counts.computed += one.cut.computed;
        counts.annotations += one.cut.annotations;
        counts.okuri_blocks += one.cut.okuri_blocks;
        counts.lines += 1;
        std::string_view reading(one.line + one.cut.reading.at, one.cut.reading.size);
        long entry = -1;
        for (std::size_t w = one.first_word; w < one.first_word + one.word_count; ++w) {
            if (entry < 0) {
                bool created = false;
                entry = static_cast<long>(entry_of_hash(store, reading, one.hash, one.row, &created));
                counts.joined += created ? 0 : 1;
            }
            const ByteRange& piece = batch.words[w];
            if (add_word(store, static_cast<std::size_t>(entry), std::string_view(one.line + piece.at, piece.size)))
                counts.words += 1;
            else
                counts.repeated += 1;
        }
    }
    batch.count = 0;
    batch.used = 0;
    batch.words.clear();
}

// What batch_line did with a line.
enum class Batched {
    Taken,      // batched, or blank: nothing more to do
    Converted,  // converted at *sjis, for take_line
    Not,        // not converted straight
};

// Converts the first line of text, the size bytes left of an SKK source,
// straight into batch (*sjis, its CR taken off; *line_size the bytes up
// to its LF) and batches it if cut_skk_checked takes it and its reading
// heads a row; puts the batch into store to make room, and when it is
// full. A line longer than half the batch's bytes is Not converted.
Batched batch_line(SourceEncoding encoding, const char* text, std::size_t size, LineBatch& batch,
                   EntryStore& store, SourceCounts& counts, std::string_view* sjis, std::size_t* line_size)
{
    // Room for a line of half the bytes left, which converts to at most twice its bytes.
    long written = -1;
    std::size_t low_count = 0;
    for (;;) {
        std::size_t room = std::min(size, (BATCH_BYTES - batch.used) / 2);
        written = convert_straight_line_to_sjis(encoding, text, room, batch.bytes.data() + batch.used, line_size,
                                                batch.low.data(), &low_count);
        if (written < 0)
            return Batched::Not;
        if (*line_size < room || room == size || text[room] == '\n')
            break;
        if (batch.used == 0)
            return Batched::Not;
        put_batch(batch, store, counts);
    }
    char* out = batch.bytes.data() + batch.used;
    std::size_t length = static_cast<std::size_t>(written);
    if (length > 0 && out[length - 1] == '\r')
        --length;  // its CR, as the source's: ASCII converts to itself, and nothing else to ASCII
    *sjis = std::string_view(out, length);
    BatchedLine& one = batch.lines[batch.count];
    one.first_word = batch.words.size();
    SkkLineCheck check = cut_skk_checked(out, length, batch.low.data(), low_count, &one.cut, batch.words);
    if (check == SkkLineCheck::Blank)
        return Batched::Taken;
    if (check == SkkLineCheck::Declined)
        return Batched::Converted;
    std::string_view reading(out + one.cut.reading.at, one.cut.reading.size);
    one.row = reading_row(reading);
    if (one.row < 0) {
        batch.words.resize(one.first_word);
        return Batched::Converted;
    }
    one.line = out;
    one.word_count = batch.words.size() - one.first_word;
    one.hash = reading_hash(reading);
    prefetch_reading(store, one.hash);
    batch.used += length;
    if (++batch.count == BATCH_LINES)
        put_batch(batch, store, counts);
    return Batched::Taken;
}

}  // namespace

void read_source(const SourceKind& kind, const char* bytes, std::size_t size, EntryStore& store,
                 SourceCounts& counts, NoticeSink& sink)
{
    // Each line is decoded by itself: a line end, and a Ctrl-Z, is the
    // same byte in the source as in its UTF-8, and is never part of a
    // character of the encodings read a byte at a time. UTF-8 needs no
    // decoding; UTF-16 is decoded as a whole.
    std::string whole;
    const char* text = bytes;
    std::size_t text_size = size;
    bool by_line = true;
    if (kind.encoding == SourceEncoding::Utf16) {
        DecodedText decoded = decode_to_utf8(kind.encoding, bytes, size, whole);
        counts.codes_changed += decoded.codes_changed;
        text = whole.data();
        text_size = whole.size();
        by_line = false;
    } else if (kind.encoding == SourceEncoding::Utf8) {
        if (size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
            text += 3;
            text_size -= 3;
        }
        by_line = false;
    }
    if (kind.format == SourceFormat::Zelko) {
        const void* mark = std::memchr(text, END_OF_FILE_MARK, text_size);
        if (mark != nullptr)
            text_size = static_cast<std::size_t>(static_cast<const char*>(mark) - text);
    }
    LineWork work;
    std::string decoded_line;
    std::string converted_line;
    // A line of EUC-JP or EUC-JIS-2004 is converted straight to Shift-JIS;
    // only one that does not convert so, or has a notice to say that needs
    // its UTF-8 (a character shown, a column after other than ASCII), is
    // decoded to UTF-8 and taken again.
    char none[1];
    bool straight = by_line && convert_straight_to_sjis(kind.encoding, none, 0, none) == 0;
    // Of those, a line of SKK that cut_skk_checked takes waits in a batch
    // (batch_line); any other line is taken as before.
    bool batched = straight && kind.format == SourceFormat::Skk;
    LineBatch batch;
    if (batched) {
        batch.bytes.resize(BATCH_BYTES);
        batch.low.resize(BATCH_BYTES / 2);
    }
    std::size_t at = 0;
    long number = 0;
    while (at < text_size) {
        const char* start = text + at;
        std::size_t length = 0;
        std::string_view sjis;
        Batched done = Batched::Not;
        if (batched) {
            done = batch_line(kind.encoding, start, text_size - at, batch, store, counts, &sjis, &length);
            if (done == Batched::Taken) {
                at += length + 1;
                ++number;
                continue;
            }
            put_batch(batch, store, counts);
        }
        if (done == Batched::Not) {
            const char* newline = static_cast<const char*>(std::memchr(start, '\n', text_size - at));
            length = newline == nullptr ? text_size - at : static_cast<std::size_t>(newline - start);
        }
        at += length + 1;
        const char* line = start;
        if (straight) {
            // Its ASCII is the UTF-8's and the Shift-JIS's: so is its CR,
            // and so are the bytes where it is cut.
            if (done == Batched::Not) {
                std::size_t cut_length = length > 0 && start[length - 1] == '\r' ? length - 1 : length;
                if (converted_line.size() < cut_length * 2)
                    converted_line.resize(cut_length * 2);
                long written = convert_straight_to_sjis(kind.encoding, start, cut_length, converted_line.data());
                sjis = std::string_view(converted_line.data(), written < 0 ? 0 : static_cast<std::size_t>(written));
                done = written < 0 ? Batched::Not : Batched::Converted;
            }
            bool stopped = false;
            LineContext context{&kind, sjis.data(), number + 1, &sink, nullptr, &stopped};
            if (done == Batched::Converted && take_line(context, sjis.size(), work, store, counts)) {
                ++number;
                continue;
            }
        }
        if (by_line) {
            decoded_line.clear();
            DecodedText decoded = decode_to_utf8(kind.encoding, start, length, decoded_line);
            counts.codes_changed += decoded.codes_changed;
            line = decoded_line.data();
            length = decoded_line.size();
        }
        if (length > 0 && line[length - 1] == '\r')
            --length;
        LineContext context{&kind, line, ++number, &sink};
        take_line(context, length, work, store, counts);
    }
    put_batch(batch, store, counts);
    end_source(store);
}
