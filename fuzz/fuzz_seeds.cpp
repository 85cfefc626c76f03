// fuzz_seeds DIR [--clean]: writes the seeds of the fuzz
// targets into DIR/TARGET/. They reach where random bytes seldom go:
// dictionaries of all 70 rows whose lines and rows cross the 4096-byte
// blocks of the index and the reader's 128 KiB block, lines of the longest
// length and the most words, rows at the size limit, a Ctrl-Z and what
// may follow it, and the inputs of the faults found so far; small word
// lists of each format in each encoding zelkodic reads; the language
// server's bad frames, each before a session of good ones; and sessions of
// the language server that format a dictionary.
//
// --clean leaves out every seed with a NUL byte or a line of more than 508
// words, and every word list with a reading of more than 1023 bytes in
// Shift-JIS or a line whose UTF-8 is more than twice its Shift-JIS, for
// runs that must find such lines themselves.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "built_index.h"
#include "entry_line.h"
#include "index_format.h"
#include "kana_rows.h"
#include "message_frame.h"

namespace {

// A fixed generator, so that the seeds are the same on every run.
struct Random {
    unsigned long long state = 0x5EED;
    unsigned next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>(state >> 33);
    }
    unsigned below(unsigned n) { return next() % n; }
};

// One word of 1 to 8 bytes: kanji, hiragana, ASCII or half-width katakana.
std::string word(Random& random)
{
    std::string w;
    unsigned characters = 1 + random.below(4);
    for (unsigned i = 0; i < characters; ++i) {
        switch (random.below(4)) {
        case 0:
            w += static_cast<char>(0x88 + random.below(0x10));
            w += static_cast<char>(0x9F + random.below(0x5D));
            break;
        case 1:
            w += '\x82';
            w += static_cast<char>(0x9F + random.below(0x53));
            break;
        case 2:
            w += static_cast<char>('a' + random.below(26));
            break;
        default:
            w += static_cast<char>(0xA1 + random.below(0x3F));
            break;
        }
    }
    return w;
}

// An entry of row with a header of its head and 0 to 4 more hiragana, and
// words up to about length bytes in all (at least one word).
std::string entry(int row, std::size_t length, Random& random)
{
    std::string line = std::string(":") + KANA_ROWS[row];
    for (unsigned i = random.below(5); i > 0; --i) {
        line += '\x82';
        line += static_cast<char>(0x9F + random.below(0x53));
    }
    line += ";/";
    do {
        line += word(random) + "/";
    } while (line.size() + 2 < length && line.size() + 2 + 9 + 2 <= LONGEST_LINE);
    return line + "\r\n";
}

// An entry of row of exactly length bytes (9 to LONGEST_LINE), its words
// one ASCII byte each but for the last, which takes what is left.
std::string entry_of_length(int row, std::size_t length)
{
    std::string line = std::string(":") + KANA_ROWS[row] + ";/";
    while (line.size() + 2 + 1 + 3 <= length)
        line += "x/";
    line += std::string(length - line.size() - 3, 'y') + "/\r\n";
    return line;
}

// Rows first_row..last_row, each of about row_bytes, in table order.
// When snap is set, a line that would cross a multiple of snap ends on it
// instead, so that rows and lines also start exactly at block boundaries.
std::string rows(int first_row, int last_row, std::size_t row_bytes, std::size_t snap, Random& random)
{
    std::string dictionary;
    for (int row = first_row; row <= last_row; ++row) {
        std::size_t start = dictionary.size();
        while (dictionary.size() - start < row_bytes) {
            std::string line = entry(row, 12 + random.below(60), random);
            std::size_t next_boundary = snap ? (dictionary.size() / snap + 1) * snap : 0;
            std::size_t gap = next_boundary - dictionary.size();
            if (snap && dictionary.size() + line.size() > next_boundary && random.below(2) == 0 && gap >= 11 &&
                gap <= LONGEST_LINE)
                line = entry_of_length(row, gap);
            dictionary += line;
        }
    }
    return dictionary;
}

const char* directory = nullptr;
bool clean = false;

void write_seed(const char* target, const char* name, const std::string& bytes, bool unclean)
{
    if (clean && unclean)
        return;
    std::string folder = std::string(directory) + "/" + target;
    mkdir(directory, 0777);
    mkdir(folder.c_str(), 0777);
    std::string path = folder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// The index dicrows builds of dictionary, as bytes.
std::string index_of(const std::string& dictionary)
{
    static BuiltIndex built;
    if (!build_index(reinterpret_cast<const std::uint8_t*>(dictionary.data()), dictionary.size(), built) ||
        built.file_size != dictionary.size()) {
        std::fprintf(stderr, "fuzz_seeds: a generated dictionary that dicrows refuses\n");
        std::exit(1);
    }
    return std::string(reinterpret_cast<const char*>(built.bytes), sizeof built.bytes);
}

// What a seed is: a dictionary that dicrows takes whole, or the input of a
// fault (with a NUL or more than 508 words in a line: left out by --clean).
enum class Kind { Taken, Fault, CleanFault };

// A dictionary as a seed of every target that reads one, in the form of
// each: as it is, behind zelkocheck's kind byte, and behind the byte that
// has index_dictionary_fuzz build its index.
void dictionary_seed(const char* name, const std::string& dictionary, Kind kind)
{
    if (kind == Kind::Taken)
        index_of(dictionary);  // fails if dicrows would not take it whole
    bool unclean = kind == Kind::Fault;
    write_seed("dictionary_fuzz", name, dictionary, unclean);
    write_seed("check_fuzz", name, std::string(1, '\0') + dictionary, unclean);
    write_seed("index_dictionary_fuzz", name, std::string(1, '\1') + dictionary, unclean);
}

// A pair as index_dictionary_fuzz takes one from its input (an index holds
// NUL bytes: left out by --clean).
void pair_seed(const char* name, const std::string& index, const std::string& dictionary)
{
    write_seed("index_dictionary_fuzz", name, std::string(1, '\3') + index + dictionary, true);
}

void generated_seeds()
{
    Random random;
    std::string all_rows = rows(0, ROW_COUNT - 1, 40, 0, random);
    dictionary_seed("all-rows", all_rows, Kind::Taken);
    pair_seed("pair-all-rows", index_of(all_rows), all_rows);

    // Rows of about 1200 bytes: every row boundary near a block boundary,
    // lines across them and lines that end on them.
    std::string blocks = rows(0, ROW_COUNT - 1, 1200, BLOCK_SIZE, random);
    dictionary_seed("rows-across-blocks", blocks, Kind::Taken);

    // Past the reader's block: rows of about 2000 bytes, in one seed a line
    // across 128 KiB, in the other a row that starts on it.
    std::string across_read = rows(0, ROW_COUNT - 1, 1950, 0, random);
    dictionary_seed("lines-across-read-block", across_read, Kind::Taken);
    std::string on_read = rows(0, 60, 2048, 0, random);
    while (on_read.size() + 80 < 131072)
        on_read += entry(63, 40, random);
    on_read += entry_of_length(63, 131072 - on_read.size());
    on_read += rows(64, ROW_COUNT - 1, 2048, 0, random);
    dictionary_seed("row-on-read-block", on_read, Kind::Taken);

    // The longest lines: 508 one-byte words, the most a line without NUL
    // may hold; a header of 500 kana; in several rows and the last.
    std::string longest;
    for (int row : {0, 17, 44, 64, ROW_COUNT - 1}) {
        longest += entry(row, 30, random);
        longest += entry_of_length(row, LONGEST_LINE);
        std::string long_header = std::string(":") + KANA_ROWS[row];
        for (int i = 0; i < 500; ++i)
            long_header += "\x82\xA0";
        longest += long_header + ";/" + word(random) + "/\r\n";
        longest += entry(row, 30, random);
    }
    dictionary_seed("longest-lines", longest, Kind::Taken);
    // One line of the most words alone among a few short ones: a small
    // input, which the fuzzer changes quickly, a byte or two from a line
    // of more words.
    std::string most_words = entry(0, 30, random) + entry_of_length(64, LONGEST_LINE) + entry(64, 30, random) +
                             entry(ROW_COUNT - 1, 30, random);
    dictionary_seed("most-words-line", most_words, Kind::Taken);

    // A row at the size limit, then the last row far past it.
    std::string limit = rows(10, 10, 16000, 0, random);
    while (limit.size() + 1000 < ROW_SIZE_LIMIT)
        limit += entry(10, 100, random);
    limit += entry_of_length(10, static_cast<std::size_t>(ROW_SIZE_LIMIT) - limit.size());
    limit += rows(11, 68, 100, 0, random) + rows(ROW_COUNT - 1, ROW_COUNT - 1, 40000, BLOCK_SIZE, random);
    dictionary_seed("row-at-limit", limit, Kind::Taken);

    // Only some rows, a Ctrl-Z at the end and a faulty line after it.
    std::string sparse = rows(0, 0, 60, 0, random) + rows(64, 64, 300, 0, random) + rows(69, 69, 60, 0, random);
    dictionary_seed("few-rows", sparse, Kind::Taken);
    dictionary_seed("ctrl-z-end", sparse + "\x1A:" + KANA_ROWS[1] + "\t;/x/\r\n", Kind::Taken);
    dictionary_seed("partial-line-before-ctrl-z", sparse + ":" + KANA_ROWS[69] + ";/x\x1A", Kind::Taken);

    // A stale index: a line moved into another row by a change of its
    // first kana, the file the same size.
    std::string moved = all_rows;
    std::size_t line = moved.find(std::string(":") + KANA_ROWS[64]);
    moved[line + 2] = KANA_ROWS[63][1];
    pair_seed("pair-stale-same-size", index_of(all_rows), moved);
}

// The inputs of faults found so far, in the targets they were found in or
// could be.
void fault_seeds()
{
    Random random;
    std::string before = rows(60, 63, 100, 0, random);
    std::string after = rows(65, ROW_COUNT - 1, 30, 0, random);
    // A NUL word hides the rest of the line from the empty-word rule: 1015
    // words in one line where the lookup had room for 508 (and 510, which
    // wrote past the room without a crash).
    for (int slashes : {1015, 510}) {
        std::string line = std::string(":") + KANA_ROWS[64] + ";/" + '\0' + std::string(slashes, '/') + "\r\n";
        std::string name = "fault-nul-word-" + std::to_string(slashes) + "-slashes";
        dictionary_seed(name.c_str(), before + line + after, Kind::Fault);
    }
    // NUL bytes where the row key is read.
    dictionary_seed("fault-nul-in-key", before + ":\x82" + '\0' + ";/x/\r\n" + after, Kind::Fault);
    dictionary_seed("fault-nul-before-key", before + ":" + '\0' + "\x82\xA9;/x/\r\n" + after, Kind::Fault);
    // What follows a Ctrl-Z is never read, however faulty.
    dictionary_seed("fault-ctrl-z-before-faulty-line",
                    before + "\x1A:" + KANA_ROWS[64] + "\t;/x/\r\n" + after, Kind::CleanFault);
}

// ---- Word lists for zelkodic_fuzz -----------------------------------------

// A character of the word lists in the encodings zelkodic reads. The seeds
// use only these, and ASCII, so that they need no converter.
struct Character {
    char32_t code;
    unsigned short sjis;
    unsigned short euc;
};

// Kanji of level 1, whose codes are the same in EUC-JP and EUC-JIS-2004;
// hiragana and katakana follow from their first code.
constexpr Character KANJI[] = {
    {U'\u6F22', 0x8ABF, 0xB4C1}, {U'\u5B57', 0x8E9A, 0xBBFA}, {U'\u611F', 0x8AB4, 0xB4B6},
    {U'\u5E79', 0x8AB2, 0xB4B4}, {U'\u4E8B', 0x8E96, 0xBBF6}, {U'\u65E5', 0x93FA, 0xC6FC},
    {U'\u672C', 0x967B, 0xCBDC}, {U'\u4E8C', 0x93F1, 0xC6F3}, {U'\u66F8', 0x8F91, 0xBDF1},
    {U'\u63CF', 0x9560, 0xC9C1}, {U'\u4E9C', 0x889F, 0xB0A1}, {U'\u8A9E', 0x8CEA, 0xB8EC},
    {U'\u8F9E', 0x8EAB, 0xBCAD}, {U'\u5909', 0x95CF, 0xCAD1}, {U'\u63DB', 0x8AB7, 0xB4B9},
    {U'\u5165', 0x93FC, 0xC6FE}, {U'\u529B', 0x97CD, 0xCECF}, {U'\u540D', 0x96BC, 0xCCBE},
    {U'\u8A5E', 0x8E8C, 0xBBEC}, {U'\u56DE', 0x89F1, 0xB2F3}, {U'\u4EBA', 0x906C, 0xBFCD},
    {U'\u6570', 0x9094, 0xBFF4},
};

// The character at code in Shift-JIS (CP932) and EUC-JP, from the tables.
Character character_of(char32_t code)
{
    if (code >= U'\u3041' && code <= U'\u3093')  // hiragana
        return {code, static_cast<unsigned short>(0x829F + (code - 0x3041)),
                static_cast<unsigned short>(0xA4A1 + (code - 0x3041))};
    if (code >= U'\u30A1' && code <= U'\u30DE')  // katakana up to MI, before Shift-JIS skips 0x7F
        return {code, static_cast<unsigned short>(0x8340 + (code - 0x30A1)),
                static_cast<unsigned short>(0xA5A1 + (code - 0x30A1))};
    for (const Character& c : KANJI)
        if (c.code == code)
            return c;
    std::fprintf(stderr, "fuzz_seeds: no codes for U+%04X\n", static_cast<unsigned>(code));
    std::exit(1);
}

// The next code point of UTF-8 text at at, which moves on.
char32_t next_code(const std::string& text, std::size_t& at)
{
    unsigned char lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t code = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    return code;
}

enum class Encoding { Cp932, EucJp, EucJis2004, Utf8, Utf16 };

bool half_width(char32_t code);

// The UTF-8 text (of ASCII and the characters above) in encoding; UTF-16
// little-endian with its byte order mark.
std::string encoded(const std::string& text, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return text;
    std::string out = encoding == Encoding::Utf16 ? "\xFF\xFE" : "";
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = next_code(text, at);
        if (encoding == Encoding::Utf16) {
            out += static_cast<char>(code & 0xFF);
            out += static_cast<char>(code >> 8);
            continue;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
            continue;
        }
        if (half_width(code)) {  // one byte of CP932, after 0x8E in EUC
            if (encoding != Encoding::Cp932)
                out += '\x8E';
            out += static_cast<char>(0xA1 + (code - 0xFF61));
            continue;
        }
        Character c = character_of(code);
        unsigned short two = encoding == Encoding::Cp932 ? c.sjis : c.euc;
        out += static_cast<char>(two >> 8);
        out += static_cast<char>(two & 0xFF);
    }
    return out;
}

// Words enough for two lines: 漢字 and a number, 150 times.
#define TEN_WORDS(n) \
    "\u6F22\u5B57" n "0/\u6F22\u5B57" n "1/\u6F22\u5B57" n "2/\u6F22\u5B57" n "3/\u6F22\u5B57" n "4/" \
    "\u6F22\u5B57" n "5/\u6F22\u5B57" n "6/\u6F22\u5B57" n "7/\u6F22\u5B57" n "8/\u6F22\u5B57" n "9/"
#define LONG_WORDS \
    TEN_WORDS("10") TEN_WORDS("11") TEN_WORDS("12") TEN_WORDS("13") TEN_WORDS("14") TEN_WORDS("15") \
    TEN_WORDS("16") TEN_WORDS("17") TEN_WORDS("18") TEN_WORDS("19") TEN_WORDS("20") TEN_WORDS("21") \
    TEN_WORDS("22") TEN_WORDS("23") TEN_WORDS("24")

// The word lists, in UTF-8: each format with what zelkodic reads in it
// (SKK: comments, okuri-ari and okuri-nasi entries, annotations, computed
// candidates, okuri blocks; tab-separated: parts of speech, comments).
struct WordList {
    const char* name;
    unsigned format;  // as zelkodic_fuzz's first byte gives it
    const char* text;
};

constexpr WordList WORD_LISTS[] = {
    {"zelko", 0,
     ":\u304B\u3093\u3058;/\u6F22\u5B57/\u611F\u3058/\u5E79\u4E8B/\r\n"
     ":\u306B\u307B\u3093;/\u65E5\u672C/\u4E8C\u672C/\r\n"
     ":\u3058\u3057\u3087;/\u8F9E\u66F8/\r\n"
     ":\u3042;/\u4E9C/\u30A2/a/\r\n"},
    {"skk", 1,
     ";; -*- coding: utf-8 -*-\n"
     ";; okuri-ari entries.\n"
     "\u304B\u304Fk /\u66F8/\u63CF/[\u304F/\u66F8/]/\n"
     ";; okuri-nasi entries.\n"
     "\u306B\u307B\u3093 /\u65E5\u672C/\u4E8C\u672C;\u6570/\n"
     "\u304B\u3093\u3058 /\u6F22\u5B57/\u611F\u3058/\u5E79\u4E8B;\u4EBA/\n"
     "\u3078\u3093\u304B\u3093 /\u5909\u63DB/(concat \"a\\057b\")/\n"
     "\u306B\u3085\u3046\u308A\u3087\u304F /\u5165\u529B/\n"
     "\u304B\u3044# /#1\u56DE/\n"
     "\u3042> /\u4E9C/\n"},
    // An entry on more lines than one: a step from a reading too long for
    // a line.
    {"skk-long", 1,
     ";; long lines\n"
     "\u304B\u3093\u3058 /"
     LONG_WORDS
     "\n"
     "\u3042 /\u30A2/\n"},
    // Words of half-width katakana, as many as a line holds without its
    // UTF-8 passing twice its Shift-JIS: a step from a dictionary that does.
    {"skk-half-width", 1,
     ";; half-width katakana\n"
     "\u3042 /\uFF71\uFF72\uFF73\uFF74/\n"
     "\u304B /\uFF76\uFF85/a/\n"},
    {"tab", 2,
     "# reading, word, part of speech\n"
     "\u304B\u3093\u3058\t\u6F22\u5B57\t\u540D\u8A5E\n"
     "\u304B\u3093\u3058\t\u611F\u3058\n"
     "\u306B\u307B\u3093\t\u65E5\u672C\n"
     "\u3058\u3057\u3087\t\u8F9E\u66F8\t\u540D\u8A5E\n"
     "\u3042\t\u30A2\n"},
};

bool half_width(char32_t code)
{
    return code >= U'\uFF61' && code <= U'\uFF9F';
}

// Whether a word list (UTF-8) already holds a line that zelkodic's memory
// faults so far needed: a reading (up to the first space, TAB or ';') of
// more than 1023 bytes in Shift-JIS, or more bytes in UTF-8 than twice
// those in Shift-JIS (half-width katakana, one byte there and three here).
bool holds_zelkodic_fault(const std::string& utf8)
{
    std::size_t line_utf8 = 0, line_sjis = 0, reading_sjis = 0;
    bool in_reading = true;
    for (std::size_t at = 0; at <= utf8.size();) {
        if (at == utf8.size() || utf8[at] == '\n') {
            if (reading_sjis > LONGEST_LINE || line_utf8 > 2 * line_sjis)
                return true;
            line_utf8 = line_sjis = reading_sjis = 0;
            in_reading = true;
            ++at;
            continue;
        }
        std::size_t start = at;
        char32_t code = next_code(utf8, at);
        std::size_t sjis = code < 0x80 || half_width(code) ? 1 : 2;
        in_reading = in_reading && code != ' ' && code != '\t' && code != ';';
        line_utf8 += at - start;
        line_sjis += sjis;
        reading_sjis += in_reading ? sjis : 0;
    }
    return false;
}

std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The word lists in every encoding, read with their kind given, and
// recognised; one with removals; the inputs of zelkodic's faults so far. Those in UTF-8 are also left as files of
// their own (DIR/zelkodic-sources/), for scripts/fuzz to make a dictionary
// of with zelkodic.
// The seeds of the word list (UTF-8) in every encoding, read with their
// kind given, and recognised; and, as_source, the list itself.
void word_list_seeds(const std::string& list_name, unsigned format, const std::string& utf8, bool as_source)
{
    static const char* const ENCODING_NAMES[] = {"cp932", "euc-jp", "euc-jis-2004", "utf-8", "utf-16"};
    bool unclean = holds_zelkodic_fault(utf8);
    for (int e = 0; e < 5; ++e) {
        Encoding encoding = static_cast<Encoding>(e);
        std::string text = encoded(utf8, encoding);
        // The SKK list names its encoding in its first line.
        if (format == 1)
            text = encoded(";; -*- coding: " + std::string(ENCODING_NAMES[e]) + " -*-" + utf8.substr(utf8.find('\n')),
                           encoding);
        std::string name = list_name + "-" + ENCODING_NAMES[e];
        char given = static_cast<char>(format | (e << 2));
        write_seed("zelkodic_fuzz", name.c_str(), given + text, unclean);
        write_seed("zelkodic_fuzz", (name + "-recognised").c_str(), '\x1F' + text, unclean);
    }
    if (as_source)
        write_seed("zelkodic-sources", (list_name + ".txt").c_str(), utf8, unclean);
}

void zelkodic_seeds()
{
    for (const WordList& list : WORD_LISTS)
        word_list_seeds(list.name, list.format, list.text, true);
    // The longest reading that a line holds with a word of one byte, and one
    // as long that heads no row (left out, so no source to make a
    // dictionary of): a step from readings too long.
    word_list_seeds("skk-longest-readings", 1,
                    ";; longest readings\n" + repeated("\u3042", 508) + " /x/\n" + repeated("\u30A2", 508) +
                        " /x/\n\u3042\u3044 /\u611F/\n",
                    false);
    // The tab list without the words of the SKK list, the second half of
    // the input: blank lines make the halves as long.
    std::string source = WORD_LISTS[4].text;
    std::string removals = WORD_LISTS[1].text;
    std::size_t half = source.size() > removals.size() ? source.size() : removals.size();
    source.resize(half, '\n');
    removals.resize(half, '\n');
    write_seed("zelkodic_fuzz", "tab-less-skk-removals", std::string("\x5F\x80") + source + removals,
               holds_zelkodic_fault(source + removals));
    // SKK in UTF-8: a reading of 1200 bytes whose first character heads no
    // row; and, written in UTF-8 (bit 7), a line of half-width katakana.
    std::string long_reading = "\u3042\u3044 /\u611B/\n" + repeated("\u30A2", 600) + " /x/\n";
    std::string half_width = "\u3042" "1 /" + repeated("\uFF71", 46) + "/\n\u3042" "0 /x/\n";
    write_seed("zelkodic_fuzz", "fault-long-reading", '\x0D' + long_reading, holds_zelkodic_fault(long_reading));
    write_seed("zelkodic_fuzz", "fault-half-width-utf8", '\x8D' + half_width, holds_zelkodic_fault(half_width));
}

// ---- Frames for lsp_fuzz ----------------------------------------------------

// Each shape of bad frame the reader must get past, then a short session
// whose requests must all be answered; the first byte sets the pieces.
void bad_frame_seeds()
{
    const std::string session =
        framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})") +
        framed(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///z.dic",)"
               R"("languageId":"zelko-dictionary","version":1,"text":":\u3042;/\u4e9c/\n:\u304b;/x\n"}}})") +
        framed(R"({"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///z.dic"},)"
               R"("position":{"line":0,"character":1}}})");
    struct Shape {
        const char* name;
        std::string bytes;
    } shapes[] = {
        {"missing", "Content-Type: x\r\n\r\n{}"},
        {"negative", "Content-Length: -2\r\n\r\n{}"},
        {"signed", "Content-Length: +2\r\n\r\n{}"},
        {"19-digits", "Content-Length: 1000000000000000000\r\n\r\n{}"},
        {"too-short", "Content-Length: 1\r\n\r\n{}"},
        {"too-long", "Content-Length: 100\r\n\r\n{}"},
        {"lf-only", "Content-Length: 2\n\n{}"},
        {"2-to-the-40", "Content-Length: 1099511627776\r\n\r\n"},
        {"no-body", "Content-Length: 58\r\n\r\n"},
        {"no-empty-line", "Content-Length: 2\r\nX-Note: "},
        {"content-type-junk", "Content-Type: x\r\nContent-Type: y\r\n\r\n{\"a\":1}\r\n"},
        {"long-header", std::string(LARGEST_HEADER + 1, 'x')},
        {"name-in-body", "Content-Length: 28\r\n\r\n{\"a\":\"Content-Length: 12\\n\"}"},
    };
    for (const Shape& shape : shapes) {
        for (char piece : {'\x00', '\x06', '\xff'}) {
            std::string name = std::string("frame-") + shape.name + "-" + std::to_string(static_cast<unsigned char>(piece) + 1);
            write_seed("lsp_fuzz", name.c_str(), std::string(1, piece) + shape.bytes + session, false);
        }
    }
}

}  // namespace

// ---- Sessions for lsp_fuzz -------------------------------------------------

// A dictionary opened, then formatted and sorted by code action: out of
// order with a repeat (mended), with a row over its limit, with a line
// that is no entry line. The first byte hands the messages over whole.
void lsp_seeds()
{
    std::string full;  // row か over its limit
    for (int i = 0; i < 2500; ++i)
        full += ":\xe3\x81\x8b;/w" + std::to_string(10000 + i) + "/\\n";
    const struct {
        const char* name;
        std::string text;  // JSON-escaped UTF-8
    } documents[] = {
        {"lsp-unsorted", ":\xe3\x81\x8b;/\xe8\x9a\x8a/\\n:\xe3\x82\x93;/\xe3\x82\x93/\\n:\xe3\x81\x8b;/\xe5\x8f\xaf/\xe8\x9a\x8a/\\n"},
        {"lsp-row-over", full + ":\xe3\x81\x82;/\xe4\xba\x9c/\\n"},
        {"lsp-no-entry", ":\xe3\x82\x93;/\xe3\x82\x93/\\nhello\\n"},
    };
    for (const auto& document : documents) {
        std::string session = std::string(1, '\xFF');
        session += framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})");
        session += framed(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
                               R"({"uri":"file:///w/zelko.dic","languageId":"zelko-dictionary","version":1,"text":")" +
                               document.text + "\"}}}");
        session += framed(R"({"jsonrpc":"2.0","id":2,"method":"textDocument/formatting","params":)"
                               R"({"textDocument":{"uri":"file:///w/zelko.dic"},"options":{}}})");
        session += framed(R"({"jsonrpc":"2.0","id":3,"method":"textDocument/codeAction","params":)"
                               R"({"textDocument":{"uri":"file:///w/zelko.dic"},"range":{"start":{"line":0,"character":0},)"
                               R"("end":{"line":2,"character":0}},"context":{"diagnostics":[]}}})");
        write_seed("lsp_fuzz", document.name, session, false);
    }
}

int main(int argc, char** argv)
{
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--clean") == 0)
            clean = true;
        else
            argc = 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR [--clean]\n");
        return 2;
    }
    directory = argv[1];
    generated_seeds();
    fault_seeds();
    zelkodic_seeds();
    bad_frame_seeds();
    lsp_seeds();
    return 0;
}
