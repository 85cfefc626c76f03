// The agreement of zelkocheck with dicrows and padgen, on a few hundred
// generated files, valid ones and ones with one or more slips of every
// kind: a file has no error from zelkocheck exactly when its program
// accepts it, and when the program refuses it, zelkocheck reports that
// refusal on the same line by the same rule (an order slip may instead be
// named at the misplaced line before it; a problem of the encoding or the
// line ends, a byte order mark, UTF-8 (the file's or the line's), LF line
// ends (the file's or the line's), may stand in for the rule it explains;
// a row too large is named by its head), and every error before
// that line is a line out of order or a row too large, which the program
// had not closed yet.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "check_messages.h"
#include "dicrows_messages.h"
#include "entry_messages.h"
#include "kana_rows.h"
#include "key_table.h"
#include "padgen_messages.h"
#include "test_support.h"
#include "text.h"

namespace {

const std::string DICROWS = DICROWS_PATH;
const std::string PADGEN = PADGEN_PATH;
const std::string ZELKOCHECK = ZELKOCHECK_PATH;

constexpr int DICTIONARIES = 200;
constexpr int DEFINITIONS = 200;

// A fixed sequence, so that a failure can be run again.
struct Random {
    std::mt19937 engine{20240607};
    int below(int n) { return static_cast<int>(engine() % static_cast<unsigned>(n)); }
    bool percent(int p) { return below(100) < p; }
    template <typename T>
    const T& pick(const std::vector<T>& from) { return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))]; }
};

std::string two(unsigned code)
{
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

std::string kana(Random& random)
{
    return two(0x829F + static_cast<unsigned>(random.below(0xF1 - 0x9F + 1)));
}

// A first-level kanji: all of these codes are characters.
std::string kanji(Random& random)
{
    unsigned trail = 0x40 + static_cast<unsigned>(random.below(0xFC - 0x40));
    if (trail >= 0x7F)
        trail += 1;
    return two((0x89u + static_cast<unsigned>(random.below(0x97 - 0x89 + 1))) << 8 | trail);
}

// ---------------------------------------------------------------------------
// Dictionaries: lines without their line ends, joined at the end.

std::string dictionary_word(Random& random)
{
    std::string word;
    int characters = 1 + random.below(3);
    for (int i = 0; i < characters; ++i)
        word += random.percent(70) ? kanji(random) : kana(random);
    if (random.percent(5))
        word = "abc";
    return word;
}

std::string entry_line(Random& random, int row)
{
    std::string line = ":" + std::string(KANA_ROWS[row]);
    for (int i = random.below(3); i > 0; --i)
        line += kana(random);
    line += ";/";
    for (int i = 1 + random.below(3); i > 0; --i)
        line += dictionary_word(random) + "/";
    return line;
}

// Entry lines of one row whose lengths with CR LF add up to bytes (20 or more).
std::vector<std::string> row_of_bytes(int row, std::size_t bytes)
{
    std::vector<std::string> lines;
    std::string start = ":" + std::string(KANA_ROWS[row]) + ";/";
    while (bytes > 0) {
        std::size_t length = bytes <= 1023 ? bytes : bytes - 1023 >= 20 ? 1023 : bytes - 20;
        lines.push_back(start + std::string(length - 8, 'x') + "/");
        bytes -= length;
    }
    return lines;
}

struct Lines {
    std::vector<std::string> lines;
    std::vector<std::string> slips;  // what was done to them, for a failure's message
};

Lines valid_dictionary(Random& random)
{
    Lines made;
    std::set<int> rows;
    for (int i = random.below(10); i >= 0; --i)
        rows.insert(random.below(ROW_COUNT));
    int large = random.percent(15) ? *std::next(rows.begin(), random.below(static_cast<int>(rows.size()))) : -1;
    for (int row : rows) {
        if (row == large) {
            // About the limit: just below, at it, or over by a little or a lot.
            static const int deltas[] = {-1, 0, 1, 2, 700};
            auto lines = row_of_bytes(row, static_cast<std::size_t>(16383 + deltas[random.below(5)]));
            made.lines.insert(made.lines.end(), lines.begin(), lines.end());
            made.slips.push_back("large row " + std::to_string(row));
            continue;
        }
        for (int i = 1 + random.below(4); i > 0; --i)
            made.lines.push_back(entry_line(random, row));
    }
    return made;
}

std::size_t some_place(Random& random, const std::string& line)
{
    return line.empty() ? 0 : static_cast<std::size_t>(random.below(static_cast<int>(line.size()) + 1));
}

// One slip in one line of a dictionary or definition; what it did.
std::string line_slip(Random& random, std::vector<std::string>& lines, bool dictionary)
{
    if (lines.empty())
        lines.push_back(":" + std::string(KANA_ROWS[0]) + ";/x/");
    std::size_t index = static_cast<std::size_t>(random.below(static_cast<int>(lines.size())));
    std::string& line = lines[index];
    std::string where = " in line " + std::to_string(index);
    std::size_t semicolon = line.find(';');
    switch (random.below(16)) {
    case 0:
        line.insert(some_place(random, line), "\t");
        return "TAB" + where;
    case 1:
        if (!line.empty())
            line.erase(0, 1);
        return "no leading colon" + where;
    case 2:
        line.insert(line.empty() ? 0 : 1 + static_cast<std::size_t>(random.below(static_cast<int>(line.size()))), ":");
        return "inner colon" + where;
    case 3:
        if (semicolon != std::string::npos)
            line.replace(semicolon, 1, random.percent(50) ? "" : "x");
        return "no header semicolon" + where;
    case 4:
        line.insert(semicolon == std::string::npos ? line.size() : semicolon + 1 + some_place(random, line.substr(semicolon + 1)), ";");
        return "second semicolon" + where;
    case 5: {
        std::size_t slash = line.find('/', some_place(random, line));
        if (slash == std::string::npos)
            slash = line.find('/');
        if (slash != std::string::npos)
            line.insert(slash, "/");
        return "empty word" + where;
    }
    case 6:
        if (!line.empty() && line.back() == '/')
            line.pop_back();
        else
            line += " ";
        return "no final slash" + where;
    case 7:
        line = line.substr(0, std::min(line.find('/'), line.size()));
        return "no slash" + where;
    case 8:
        line.insert(some_place(random, line), std::string(1, '\0'));
        return "NUL" + where;
    case 9:
        line.insert(some_place(random, line), "\n");
        return "bare LF" + where;
    case 10:
        lines.insert(lines.begin() + static_cast<long>(index), std::string());
        return "empty line before line " + std::to_string(index);
    case 11: {
        // A line of 1021 text bytes is the longest there is.
        std::size_t length = 1019 + static_cast<std::size_t>(random.below(6));
        if (line.size() < length && line.size() > 1)
            line.insert(line.size() - 1, std::string(length - line.size(), dictionary ? 'y' : 'Y'));
        return "line of " + std::to_string(line.size()) + " bytes" + where;
    }
    case 12:
        line.insert(some_place(random, line), random.percent(50) ? "\x80" : "\xFF");
        return "byte that is no character" + where;
    case 13:
        line.insert(some_place(random, line), "\r");
        return "bare CR" + where;
    case 14:
        if (index + 1 < lines.size())
            std::swap(lines[index], lines[index + 1]);
        return "swapped lines " + std::to_string(index) + ", " + std::to_string(index + 1);
    default:
        if (semicolon != std::string::npos)
            line.insert(semicolon, ":");
        return "colon in the header" + where;
    }
}

// A slip of the row keys of a dictionary.
std::string key_slip(Random& random, std::vector<std::string>& lines)
{
    if (lines.empty())
        return "no key slip (no lines)";
    std::size_t index = static_cast<std::size_t>(random.below(static_cast<int>(lines.size())));
    std::string& line = lines[index];
    if (line.size() < 3)
        return "no key slip (short line)";
    static const std::vector<std::string> keys = {
        "\x83\x41" /* ア */, "\x82\x9F" /* ぁ */, "\x82\xF0" /* を */, "\x88\x9F" /* 亜 */, "ab", ";/",
    };
    if (random.percent(40)) {
        // An entry of an earlier row, after the others.
        std::string moved = line;
        lines.push_back(moved);
        return "line " + std::to_string(index) + " again at the end";
    }
    line.replace(1, 2, random.pick(keys));
    return "bad row key in line " + std::to_string(index);
}

// ---------------------------------------------------------------------------
// Definitions.

const std::vector<unsigned> PUNCTUATION = {0x8141, 0x8142, 0x815E, 0x8169, 0x816A, 0x8175, 0x8197, 0x817C};

std::string key_word(Random& random, bool kana_key)
{
    static const std::vector<std::string> tokens = {"CR", "TAB", "SP", "UP", "YMD", "MDH", "HMS"};
    switch (random.below(6)) {
    case 0:
        return "";
    case 1:
        return random.pick(tokens);
    default: {
        std::string word;
        for (int i = 1 + random.below(2); i > 0; --i) {
            int what = random.below(4);
            if (what == 0)
                word += two(random.pick(PUNCTUATION));
            else if (what == 1)
                word += two(0x824F + static_cast<unsigned>(random.below(10)));  // ０ to ９
            else if (kana_key)
                word += random.percent(90) ? kana(random) : two(random.pick(std::vector<unsigned>{0x815B, 0x8394, 0x8188, 0x8163}));
            else
                word += random.percent(90) ? two(0x8260 + static_cast<unsigned>(random.below(0x9A - 0x60 + 1))) : two(0x8140);
        }
        return word;
    }
    }
}

// A header name spelled as a person might: any case, maybe a comment after it.
std::string header(Random& random, const std::string& name)
{
    std::string spelled = ":";
    for (char c : name)
        spelled += random.percent(20) && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (random.percent(20))
        spelled += random.percent(50) ? " " + kana(random) + kana(random) : std::string(" note");
    return spelled + ";";
}

std::string key_line(Random& random, int key)
{
    std::string line = header(random, KEY_TABLE[key].name) + "/";
    for (int w = 0; w < 5; ++w)
        line += key_word(random, KEY_TABLE[key].key_class == KANA_KEY) + "/";
    return line;
}

std::string option_line(Random& random)
{
    static const std::vector<std::string> names = {"OPT", "opt", "OPTION"};
    static const std::vector<std::string> words = {"-G", "-g", "", ""};
    std::string line = header(random, random.pick(names)) + "/";
    for (int w = 0; w < 5; ++w)
        line += random.pick(words) + "/";
    return line;
}

Lines valid_definition(Random& random)
{
    Lines made;
    std::vector<int> keys;
    for (int key = 0; key < KEY_COUNT; ++key) {
        if (random.percent(25))
            keys.push_back(key);
    }
    std::shuffle(keys.begin(), keys.end(), random.engine);
    for (int key : keys) {
        if (random.percent(10))
            made.lines.push_back(option_line(random));
        made.lines.push_back(key_line(random, key));
    }
    if (random.percent(30))
        made.lines.insert(made.lines.begin() + random.below(static_cast<int>(made.lines.size()) + 1), option_line(random));
    return made;
}

// The words of a definition line: the text between its slashes.
std::vector<std::string> words_of(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t slash = line.find('/');
    while (slash != std::string::npos) {
        std::size_t next = line.find('/', slash + 1);
        if (next == std::string::npos)
            break;
        words.push_back(line.substr(slash + 1, next - slash - 1));
        slash = next;
    }
    return words;
}

// A slip of a definition's names, options or words.
std::string definition_slip(Random& random, std::vector<std::string>& lines)
{
    if (lines.empty())
        lines.push_back(":K01;/" + kana(random) + "/////");
    std::size_t index = static_cast<std::size_t>(random.below(static_cast<int>(lines.size())));
    std::string& line = lines[index];
    std::string where = " in line " + std::to_string(index);
    std::size_t slash = line.find('/');
    std::vector<std::string> words = words_of(line);
    if (slash == std::string::npos || words.size() != 5)
        return "no definition slip" + where;
    static const std::vector<std::string> names = {"K15", "K1", "XYZ", "A1x", "", "OP", "KO1"};
    static const std::vector<std::string> bad_words = {
        "ab", "cr", "CRX", "\x82\x4F" "CR", "\x83\x41" /* ア */, "\x82\xA0" /* あ */, "\x82\x60" /* Ａ */,
        "\x81\x40" /* full-width space */, "\x82", "\x82\xA0\x82\xA2\x82\xA4", "ABCDE", "YMDH", "-x", "G",
    };
    switch (random.below(5)) {
    case 0:
        line = header(random, random.pick(names)) + line.substr(slash);
        return "bad key name" + where;
    case 1:
        lines.insert(lines.begin() + random.below(static_cast<int>(lines.size()) + 1), line);
        return "line " + std::to_string(index) + " twice";
    case 2:
        if (random.percent(50))
            line += "x/";
        else
            line.erase(line.rfind('/', line.size() - 2) + 1);
        return "word count" + where;
    default: {
        int w = random.below(5);
        words[static_cast<std::size_t>(w)] = random.pick(bad_words);
        line = line.substr(0, slash + 1);
        for (const auto& word : words)
            line += word + "/";
        return "bad word " + std::to_string(w + 1) + where;
    }
    }
}

// ---------------------------------------------------------------------------
// Whole files.

std::string utf8_of(const std::string& sjis_bytes)
{
    std::string out(sjis_bytes.size() * 3, '\0');
    std::size_t from = 0;
    std::size_t to = 0;
    while (from < sjis_bytes.size()) {
        Converted converted = convert_to_utf8(sjis_bytes.data() + from, sjis_bytes.size() - from, out.data() + to,
                                              out.size() - to);
        to += converted.written;
        if (converted.fault == TextFault::None)
            break;
        from += converted.at;
        out[to++] = sjis_bytes[from++];  // a byte that is no character goes through as it is
    }
    out.resize(to);
    return out;
}

std::string file_of(Random& random, Lines& made)
{
    std::string ending = "\r\n";
    int lf_from = -1;
    if (random.percent(6)) {
        lf_from = random.percent(50) ? 0 : random.below(static_cast<int>(made.lines.size()) + 1);
        made.slips.push_back("LF line ends from line " + std::to_string(lf_from));
    }
    std::string bytes;
    for (std::size_t i = 0; i < made.lines.size(); ++i)
        bytes += made.lines[i] + (lf_from >= 0 && static_cast<int>(i) >= lf_from ? "\n" : ending);
    if (random.percent(4)) {
        bytes = utf8_of(bytes);
        made.slips.push_back("UTF-8");
    }
    if (random.percent(4)) {
        bytes = "\xEF\xBB\xBF" + bytes;
        made.slips.push_back("byte order mark");
    }
    if (random.percent(5) && !bytes.empty()) {
        bytes.resize(bytes.size() - 1 - static_cast<std::size_t>(random.below(2)));
        made.slips.push_back("no final line end");
    }
    if (random.percent(6)) {
        std::size_t at = static_cast<std::size_t>(random.below(static_cast<int>(bytes.size()) + 1));
        bytes.insert(at, random.percent(50) ? "\x1A" : "\x1A" "after");
        made.slips.push_back("Ctrl-Z at byte " + std::to_string(at));
    }
    return bytes;
}

// A file of the lines made, with none or a few slips, each made by slip.
template <typename Slip>
std::string slipped_file(Random& random, Lines made, std::vector<std::string>& slips, Slip slip)
{
    int count = random.percent(35) ? 0 : 1 + random.below(3);
    for (int i = 0; i < count; ++i)
        made.slips.push_back(slip(made.lines));
    std::string bytes = file_of(random, made);
    slips = made.slips;
    return bytes;
}

std::string dictionary_file(Random& random, std::vector<std::string>& slips)
{
    return slipped_file(random, valid_dictionary(random), slips, [&random](std::vector<std::string>& lines) {
        return random.percent(75) ? line_slip(random, lines, true) : key_slip(random, lines);
    });
}

std::string definition_file(Random& random, std::vector<std::string>& slips)
{
    return slipped_file(random, valid_definition(random), slips, [&random](std::vector<std::string>& lines) {
        return random.percent(50) ? line_slip(random, lines, false) : definition_slip(random, lines);
    });
}

// ---------------------------------------------------------------------------
// What the programs said.

// The refusal of a program: which detail, on which of its lines.
struct Refusal {
    bool accepted = false;
    std::string detail;     // the message table's bytes, as the program prints them
    long line_number = -1;  // the program's "[Line:N]", if it printed one
    std::string echoed;     // the line that followed it, up to the detail line
    std::string row_head;   // a row too large: its head and excess
    long excess = -1;
};

// The text of a message before its first argument and after its last
// (%s or %ld), as printed.
std::pair<std::string, std::string> around_argument(const char* detail)
{
    std::string text = crlf(detail);
    std::size_t first = text.find('%');
    if (first == std::string::npos)
        return {text, ""};
    std::size_t after = text.find_first_of("sd", text.rfind('%')) + 1;
    return {text.substr(0, first), text.substr(after)};
}

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), std::string::npos, end) == 0;
}

// The report ends the output: the order report with the entry's line, every
// other one with its detail, whose argument (quoted from the line) may hold
// any byte, a line end too.
Refusal refusal_of(const RunResult& run, const char* success, const std::vector<const char*>& details)
{
    Refusal refusal;
    if (run.status == 0 && ends_with(run.out, crlf(success))) {
        refusal.accepted = true;
        return refusal;
    }
    std::size_t detail_at = run.out.size();
    if (run.out.find(crlf(ORDER_BANNER)) != std::string::npos) {
        refusal.detail = ORDER_BANNER;
        detail_at = run.out.size();
    } else {
        for (const char* detail : details) {
            auto [before, after] = around_argument(detail);
            std::size_t at = run.out.rfind(before);
            if (at != std::string::npos && ends_with(run.out, after) && at + before.size() + after.size() <= run.out.size()) {
                refusal.detail = detail;
                detail_at = at;
            }
        }
    }
    if (refusal.detail == ROW_OVERFLOW) {
        // The head and the excess stand at fixed places: no byte of the text
        // between them is searched for, since a trail byte may read as '['.
        std::string format = ROW_OVERFLOW;
        std::size_t head = format.find("%s");
        std::size_t between = format.find("%ld") - head - 2;
        refusal.row_head = run.out.substr(detail_at + head, 2);
        refusal.excess = std::stol(run.out.substr(detail_at + head + 2 + between));
        return refusal;
    }
    std::size_t mark = run.out.rfind("[Line:", detail_at);
    if (mark != std::string::npos && detail_at >= 2) {
        std::size_t close = run.out.find(']', mark);
        refusal.line_number = std::stol(run.out.substr(mark + 6, close - mark - 6));
        refusal.echoed = run.out.substr(close + 1, detail_at - 2 - close - 1);  // up to the "\n" of "[Line:%d]%s\n"
    }
    return refusal;
}

// ---------------------------------------------------------------------------
// What zelkocheck said.

struct FirstError {
    bool any = false;
    long line = 0;  // 0 for the whole file
    std::string text;
};

// The errors of each file in zelkocheck's report, in its order. Each
// problem is a line "FILE:LINE:COLUMN: severity: TEXT" followed by the line
// and the caret, or "FILE: severity: TEXT" alone.
std::map<std::string, std::vector<FirstError>> errors_of(const std::string& out)
{
    std::map<std::string, std::vector<FirstError>> errors;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string file = line.substr(0, colon);
        std::string rest = line.substr(colon + 1);
        long number = 0;
        if (!rest.empty() && rest[0] >= '0' && rest[0] <= '9') {
            number = std::stol(rest);
            rest = rest.substr(rest.find(':') + 1);  // the column
            rest = rest.substr(rest.find(':') + 1);
            std::string skipped;
            std::getline(lines, skipped);
            std::getline(lines, skipped);
        }
        if (rest.compare(0, 8, " error: ") == 0)
            errors[file].push_back({true, number, rest.substr(8)});
    }
    return errors;
}

// Whether text is what format makes with some arguments: each
// %-directive (%s, %d, %ld, %lld, %zu) stands for any text.
bool made_by(const std::string& text, const char* format)
{
    std::vector<std::string> pieces{""};
    for (const char* c = format; *c; ++c) {
        if (*c != '%') {
            pieces.back() += *c;
            continue;
        }
        while (c[1] == 'l' || c[1] == 'z')
            ++c;
        ++c;  // the conversion
        pieces.emplace_back();
    }
    if (pieces.size() == 1)
        return text == pieces[0];
    const std::string& last = pieces.back();
    if (text.compare(0, pieces[0].size(), pieces[0]) != 0 || text.size() < pieces[0].size() + last.size() ||
        text.compare(text.size() - last.size(), std::string::npos, last) != 0)
        return false;
    std::size_t at = pieces[0].size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        at = text.find(pieces[i], at);
        if (at == std::string::npos || at + pieces[i].size() > text.size() - last.size())
            return false;
        at += pieces[i].size();
    }
    return true;
}

bool made_by_one_of(const std::string& text, const std::vector<Message>& messages)
{
    for (Message message : messages) {
        if (made_by(text, message_format(message)))
            return true;
    }
    return false;
}

// The messages of an entry out of order, one for each side of the row it
// is found beside and of the line its row belongs beside.
const std::vector<Message> OUT_OF_ORDER = {
    Message::RowGoesBack,      Message::RowGoesBackBefore,      Message::RowGoesBackEmpty,
    Message::RowGoesBackEmptyBelongsAfter, Message::RowGoesBackEmptyBefore, Message::RowGoesBackEmptyBeforeBelongsAfter};

// The messages of zelkocheck that name each refusal of the programs.
const std::map<std::string, std::vector<Message>> SAME_RULE = {
    {ENTRY_NO_LINE_BREAK, {Message::NoLineBreak}},
    {ENTRY_LINE_OVERFLOW, {Message::LineTooLong}},
    {ENTRY_HAS_TAB, {Message::Tab}},
    {ENTRY_NO_LEADING_COLON, {Message::NoLeadingColon}},
    {ENTRY_INNER_COLON, {Message::InnerColon}},
    {ENTRY_NO_HEADER_SEMICOLON, {Message::NoHeaderSemicolon}},
    {ENTRY_TWO_SEMICOLONS, {Message::TwoSemicolons}},
    {ENTRY_EMPTY_WORD, {Message::EmptyWord}},
    {ENTRY_NO_FINAL_SLASH, {Message::NoFinalSlash, Message::NoSlash}},
    {ENTRY_NOT_FIVE_WORDS, {Message::WrongWordCount}},
    {BAD_FIRST_CHARACTER, {Message::NoRowHead}},
    {ORDER_BANNER, OUT_OF_ORDER},
    {INVALID_OPTION, {Message::InvalidOption}},
    {BAD_HEADER, {Message::NoKeyName}},
    {DUPLICATE_KEY, {Message::DuplicateKey}},
    {INVALID_CHAR,
     {Message::SingleByteWord, Message::OtherClassCharacter, Message::CharacterNotAllowed, Message::LoneLeadByte}},
    {WORD_TOO_LONG, {Message::WordTooLong}},
};

const std::vector<Message> WHOLE_FILE = {Message::ByteOrderMark, Message::LooksLikeUtf8, Message::LfLineEnds,
                                         Message::LoneLf,        Message::Utf8Line};

// The refusals of the reader and the syntax rules that both programs have.
const std::vector<const char*> ENTRY_DETAILS = {
    ENTRY_NO_LINE_BREAK, ENTRY_LINE_OVERFLOW, ENTRY_HAS_TAB,        ENTRY_NO_LEADING_COLON,
    ENTRY_INNER_COLON,   ENTRY_NO_HEADER_SEMICOLON, ENTRY_TWO_SEMICOLONS, ENTRY_NO_FINAL_SLASH,
};

std::vector<const char*> with(std::vector<const char*> details, const std::vector<const char*>& more)
{
    details.insert(details.end(), more.begin(), more.end());
    return details;
}

// The lines as the programs read them: at CR LF, the last one up to the end
// (or a Ctrl-Z); each with the line of the file it starts on.
struct ProgramLine {
    std::string bytes;
    long file_line;
};

std::vector<ProgramLine> program_lines(const std::string& file)
{
    std::string bytes = file.substr(0, file.find('\x1A'));
    std::vector<ProgramLine> lines;
    long file_line = 1;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find("\r\n", at);
        end = end == std::string::npos ? bytes.size() : end + 2;
        std::string line = bytes.substr(at, end - at);
        lines.push_back({line, file_line});
        for (char c : line)
            file_line += c == '\n';
        at = end;
    }
    return lines;
}

// A definition line is an option line when the three bytes after ':' read OPT.
bool is_option_line(const std::string& line)
{
    std::string name = line.substr(1, 3);
    for (char& c : name)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return name == "OPT";
}

struct Generated {
    std::string name;
    std::string bytes;
    std::vector<std::string> slips;
    bool dictionary;
};

std::string describe(const Generated& file, const RunResult& program, const std::string& zelkocheck)
{
    std::string slips;
    for (const auto& slip : file.slips)
        slips += "  " + slip + "\n";
    return file.name + " (slips:\n" + slips + ")\nbytes: " + escaped(file.bytes.substr(0, 1500)) +
           "\nprogram said: " + escaped(program.out.substr(program.out.size() > 600 ? program.out.size() - 600 : 0)) +
           "\nzelkocheck said:\n" + zelkocheck;
}

// zelkocheck's report of one file, for a failure's message.
std::string report_of(const std::string& out, const std::string& name)
{
    std::string report;
    std::istringstream lines(out);
    std::string line;
    bool inside = false;
    while (std::getline(lines, line)) {
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            inside = true;
        else if (line.find(".dic:") != std::string::npos || line.find(".def:") != std::string::npos)
            inside = false;
        if (inside)
            report += line + "\n";
    }
    return report;
}

TEST(ZelkocheckAgreement, FirstErrorIsTheProgramsRefusal)
{
    Random random;
    std::vector<Generated> files;
    for (int i = 0; i < DICTIONARIES; ++i) {
        Generated file{"d" + std::to_string(i) + ".dic", "", {}, true};
        file.bytes = dictionary_file(random, file.slips);
        files.push_back(file);
    }
    for (int i = 0; i < DEFINITIONS; ++i) {
        Generated file{"k" + std::to_string(i) + ".def", "", {}, false};
        file.bytes = definition_file(random, file.slips);
        files.push_back(file);
    }

    RunSetup all = setup_of({"--max-errors", "0"});
    for (const auto& file : files) {
        all.args.push_back(file.name);
        all.files.emplace_back(file.name, file.bytes);
    }
    RunResult checked = run_program(ZELKOCHECK, all);
    ASSERT_TRUE(checked.status == 0 || checked.status == 1) << checked.err;
    std::map<std::string, std::vector<FirstError>> reported = errors_of(checked.out);
    const std::vector<Message>& ORDER = OUT_OF_ORDER;

    const auto dicrows_details = with(ENTRY_DETAILS, {ENTRY_EMPTY_WORD, BAD_FIRST_CHARACTER, ORDER_BANNER, ROW_OVERFLOW});
    const auto padgen_details =
        with(ENTRY_DETAILS, {ENTRY_NOT_FIVE_WORDS, INVALID_OPTION, BAD_HEADER, DUPLICATE_KEY, INVALID_CHAR, WORD_TOO_LONG});
    std::map<std::string, int> seen;  // refusals by detail, and the accepted files
    for (const auto& file : files) {
        RunResult program = file.dictionary
            ? run_program(DICROWS, setup_of({}, {{"zelko.dic", file.bytes}}))
            : run_program(PADGEN, setup_of({file.name}, {{file.name, file.bytes}}));
        Refusal refusal = file.dictionary ? refusal_of(program, INDEX_CREATED, dicrows_details)
                                          : refusal_of(program, KEYMAP_CREATED, padgen_details);
        const std::vector<FirstError>& errors = reported[file.name];
        std::string report = report_of(checked.out, file.name);
        std::string context = describe(file, program, report);
        std::string program_name = file.dictionary ? "dicrows " : "padgen ";
        seen[refusal.accepted ? "accepted" : program_name + escaped(refusal.detail)] += 1;
        if (refusal.accepted) {
            EXPECT_TRUE(errors.empty()) << "the program accepts " << context;
            continue;
        }
        ASSERT_FALSE(refusal.detail.empty()) << "an unknown refusal: " << context;
        ASSERT_FALSE(errors.empty()) << "no error, but the program refuses " << context;
        if (refusal.detail == ROW_OVERFLOW) {
            // The rows up to the large one were in order: the row is
            // reported at its first line, with its head.
            std::string head = "row " + utf8_of(refusal.row_head) + " holds ";
            bool named = false;
            for (const auto& error : errors)
                named |= made_by(error.text, message_format(Message::RowTooLarge)) && error.text.compare(0, head.size(), head) == 0;
            EXPECT_TRUE(named) << context;
            continue;
        }
        // The line the program names: dicrows counts its lines, padgen its
        // key lines, so that option lines share the number of the key line
        // after them. The program shows its buffer: up to 1023 bytes, up to
        // a NUL, a byte order mark included.
        std::vector<ProgramLine> lines = program_lines(file.bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? file.bytes.substr(3) : file.bytes);
        std::vector<long> candidates;  // the file's lines
        long key_lines = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string stored = lines[i].bytes;
            if (file.bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 && i == 0)
                stored = "\xEF\xBB\xBF" + stored;
            stored = stored.substr(0, 1023);
            std::string echo = crlf(stored.substr(0, stored.find('\0')));
            if ((file.dictionary ? static_cast<long>(i) : key_lines) == refusal.line_number && echo == refusal.echoed)
                candidates.push_back(lines[i].file_line);
            key_lines += file.dictionary || !is_option_line(lines[i].bytes);
        }
        ASSERT_FALSE(candidates.empty()) << "the program names no line of the file as it shows it: " << context;
        // The refusal on its line by its rule, or the order slip named at
        // the misplaced line before it.
        long refused_line = candidates.front();
        bool found = false;
        for (const auto& error : errors) {
            for (long line : candidates) {
                if (error.line == line && (made_by_one_of(error.text, SAME_RULE.at(refusal.detail)) ||
                                           made_by_one_of(error.text, WHOLE_FILE))) {
                    found = true;
                    refused_line = line;
                }
            }
            if (error.line > 0 && error.line < refused_line && refusal.detail == ORDER_BANNER)
                found |= made_by_one_of(error.text, ORDER);
        }
        EXPECT_TRUE(found) << "the refusal at line " << refused_line << " is not reported: " << context;
        // Before it, only lines out of order and rows too large, which the
        // program had not closed yet.
        for (const auto& error : errors) {
            if (error.line > 0 && error.line < refused_line) {
                EXPECT_TRUE(made_by_one_of(error.text, ORDER) || made_by(error.text, message_format(Message::RowTooLarge)))
                    << "an error at line " << error.line << " before the refusal at line " << refused_line << ": "
                    << context;
            }
        }
    }

    // Every rule was met, and files that pass too.
    std::string missing;
    for (const char* detail : dicrows_details) {
        if (seen["dicrows " + escaped(detail)] == 0)
            missing += "\n  dicrows " + escaped(detail);
    }
    for (const char* detail : padgen_details) {
        if (seen["padgen " + escaped(detail)] == 0)
            missing += "\n  padgen " + escaped(detail);
    }
    EXPECT_EQ(missing, "") << "no generated file met these refusals";
    EXPECT_GE(seen["accepted"], 40);
}

}  // namespace
