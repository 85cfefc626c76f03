#include "source_line.h"

#include <cassert>
#include <cstdint>
#include <cstring>

#include "translated.h"

namespace {

// A candidate that SKK computes when it is chosen: a Lisp form such as
// "(concat ...)" or "(skk-current-date)". A word that merely stands in
// parentheses, as "(株)", starts with no Latin letter.
bool computed_candidate(const char* word, std::size_t size)
{
    return size >= 3 && word[0] == '(' && word[size - 1] == ')' &&
           ((word[1] >= 'a' && word[1] <= 'z') || (word[1] >= 'A' && word[1] <= 'Z'));
}

// The words between the slashes of line[from, to), where line[from] is the
// first '/' and line[to - 1] the last.
void cut_words(const char* line, std::size_t from, std::size_t to, SourceLine* cut)
{
    // Words are short: a loop of their bytes, not a call for each.
    std::size_t start = from + 1;
    for (std::size_t i = start; i < to; ++i) {
        if (line[i] == '/') {
            cut->words.push_back({start, i - start});
            start = i + 1;
        }
    }
}

// What SKK keeps of a word between slashes, text of size bytes whose
// first ';' stands at semicolon (size if none): okuri blocks ("[" to
// "]", in_block saying whether one is open) are left out, computed
// candidates too, and annotations cut off, so that what stays is what a
// person typed. Returns the bytes kept from text, -1 if none; what is
// left out is counted.
long kept_skk_word(const char* text, std::size_t size, std::size_t semicolon, bool& in_block, int& computed,
                   int& annotations, int& okuri_blocks)
{
    if (in_block) {
        in_block = !(size == 1 && text[0] == ']');
        return -1;
    }
    if (size > 0 && text[0] == '[') {
        in_block = true;
        okuri_blocks += 1;
        return -1;
    }
    if (semicolon < size) {
        size = semicolon;
        annotations += 1;
    }
    if (computed_candidate(text, size)) {
        computed += 1;
        return -1;
    }
    return static_cast<long>(size);
}

void cut_zelko(const char* line, std::size_t length, SourceLine* cut)
{
    if (line[0] != ':') {
        cut->kind = SourceLine::Kind::Malformed;
        cut->why = _("the line does not start with \":\"");
        return;
    }
    const char* slash = static_cast<const char*>(std::memchr(line, '/', length));
    if (slash == nullptr || slash == line + 1 || slash[-1] != ';') {
        cut->kind = SourceLine::Kind::Malformed;
        cut->why = _("no \";/\" after the reading");
        cut->at = slash == nullptr ? length : static_cast<std::size_t>(slash - line);
        return;
    }
    if (line[length - 1] != '/') {
        cut->kind = SourceLine::Kind::Malformed;
        cut->why = _("the line does not end in \"/\"");
        cut->at = length;
        return;
    }
    std::size_t first = static_cast<std::size_t>(slash - line);
    cut->reading = {1, first - 2};
    cut_words(line, first, length, cut);
}

void cut_skk(const char* line, std::size_t length, SourceLine* cut)
{
    while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\t'))
        --length;
    const char* space = static_cast<const char*>(std::memchr(line, ' ', length));
    std::size_t first = space == nullptr ? length : static_cast<std::size_t>(space - line) + 1;
    if (space == nullptr || first >= length || line[first] != '/') {
        cut->kind = SourceLine::Kind::Malformed;
        cut->why = _("no \" /\" after the reading");
        cut->at = first;
        return;
    }
    if (line[length - 1] != '/' || length == first + 1) {
        cut->kind = SourceLine::Kind::Malformed;
        cut->why = _("the line does not end in \"/\"");
        cut->at = length;
        return;
    }
    cut->reading = {0, first - 1};
    cut_words(line, first, length, cut);
    std::size_t kept = 0;
    bool in_block = false;
    for (const ByteRange& word : cut->words) {
        const char* text = line + word.at;
        std::size_t semicolon = 0;
        while (semicolon < word.size && text[semicolon] != ';')
            ++semicolon;
        long size = kept_skk_word(text, word.size, semicolon, in_block, cut->computed, cut->annotations,
                                  cut->okuri_blocks);
        if (size >= 0)
            cut->words[kept++] = {word.at, static_cast<std::size_t>(size)};
    }
    cut->words.resize(kept);
}

void cut_tab(const char* line, std::size_t length, SourceLine* cut)
{
    const char* tab = static_cast<const char*>(std::memchr(line, '\t', length));
    if (tab == nullptr) {
        cut->kind = SourceLine::Kind::Malformed;
        cut->why = _("no TAB after the reading");
        cut->at = length;
        return;
    }
    std::size_t start = static_cast<std::size_t>(tab - line) + 1;
    const char* next = static_cast<const char*>(std::memchr(line + start, '\t', length - start));
    std::size_t end = next == nullptr ? length : static_cast<std::size_t>(next - line);
    cut->reading = {0, static_cast<std::size_t>(tab - line)};
    cut->words.push_back({start, end - start});
}

}  // namespace

void cut_source_line(SourceFormat format, const char* line, std::size_t length, SourceLine* cut)
{
    cut->kind = SourceLine::Kind::Entry;
    cut->words.clear();
    cut->computed = cut->annotations = cut->okuri_blocks = 0;
    cut->why = "";
    cut->at = 0;
    if (length == 0) {
        cut->kind = SourceLine::Kind::Blank;
        return;
    }
    switch (format) {
    case SourceFormat::Zelko:
        cut_zelko(line, length, cut);
        return;
    case SourceFormat::Skk:
        if (line[0] == ';') {
            cut->kind = SourceLine::Kind::Blank;
            return;
        }
        cut_skk(line, length, cut);
        return;
    case SourceFormat::Tab:
        if (line[0] == '!' || line[0] == '#') {
            cut->kind = SourceLine::Kind::Blank;
            return;
        }
        cut_tab(line, length, cut);
        return;
    }
}

namespace {

#ifndef NDEBUG
// Whether low[0, count) are the places of the bytes below 0x40 of
// line[0, length), in order.
bool all_low_bytes(const char* line, std::size_t length, const std::uint32_t* low, std::size_t count)
{
    std::size_t k = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(line[i]) < 0x40 && (k == count || low[k++] != i))
            return false;
    }
    return k == count;
}

// Whether cut_source_line cuts the line as cut_skk_checked did.
bool cut_the_same(const char* line, std::size_t length, const CheckedSkkLine& checked, const ByteRange* words,
                  std::size_t count)
{
    SourceLine cut;
    cut_source_line(SourceFormat::Skk, line, length, &cut);
    if (cut.kind != SourceLine::Kind::Entry || cut.reading.at != checked.reading.at ||
        cut.reading.size != checked.reading.size || cut.computed != checked.computed ||
        cut.annotations != checked.annotations || cut.okuri_blocks != checked.okuri_blocks ||
        cut.words.size() != count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (cut.words[i].at != words[i].at || cut.words[i].size != words[i].size)
            return false;
    }
    return true;
}
#endif

}  // namespace

SkkLineCheck cut_skk_checked(const char* line, std::size_t length, const std::uint32_t* low, std::size_t low_count,
                             CheckedSkkLine* cut, std::vector<ByteRange>& words)
{
    if (length == 0 || line[0] == ';')
        return SkkLineCheck::Blank;
    while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\t'))
        --length;
    while (low_count > 0 && low[low_count - 1] >= length)
        --low_count;
    assert(all_low_bytes(line, length, low, low_count));
    // The reading: up to the first space, none of its bytes forbidden.
    std::size_t k = 0;
    for (;; ++k) {
        if (k == low_count)
            return SkkLineCheck::Declined;
        unsigned char byte = static_cast<unsigned char>(line[low[k]]);
        if (byte == ' ')
            break;
        if (FORBIDDEN_BYTES.marked[byte])
            return SkkLineCheck::Declined;
    }
    std::size_t first = low[k] + 1;
    if (first >= length || line[first] != '/' || line[length - 1] != '/' || length == first + 1)
        return SkkLineCheck::Declined;
    // A reading too long for a line with any word is for take_line to refuse.
    if (1 + (first - 1) + 2 + 1 + 1 + 2 > LONGEST_LINE)
        return SkkLineCheck::Declined;
    k += 2;  // the space and the slash
    *cut = CheckedSkkLine{};
    cut->reading = {0, first - 1};
    std::size_t before = words.size();
    // The words between the slashes, as cut_skk keeps them.
    bool in_block = false;
    for (std::size_t start = first + 1; start < length;) {
        std::size_t semicolon = 0;  // 0: none (a word never starts at 0)
        bool forbidden = false;     // a forbidden byte before any semicolon
        for (;; ++k) {
            assert(k < low_count);  // line[length - 1] is a slash
            char byte = line[low[k]];
            if (byte == '/')
                break;
            if (byte == ';') {
                if (semicolon == 0)
                    semicolon = low[k];
            } else if (semicolon == 0 && FORBIDDEN_BYTES.marked[static_cast<unsigned char>(byte)]) {
                forbidden = true;
            }
        }
        std::size_t end = low[k++];
        long size = kept_skk_word(line + start, end - start, semicolon == 0 ? end - start : semicolon - start,
                                  in_block, cut->computed, cut->annotations, cut->okuri_blocks);
        if (size >= 0) {
            std::size_t kept = static_cast<std::size_t>(size);
            if (kept == 0 || forbidden || 1 + cut->reading.size + 2 + kept + 1 + 2 > LONGEST_LINE) {
                words.resize(before);
                return SkkLineCheck::Declined;
            }
            words.push_back({start, kept});
        }
        start = end + 1;
    }
    assert(cut_the_same(line, length, *cut, words.data() + before, words.size() - before));
    return SkkLineCheck::Taken;
}
