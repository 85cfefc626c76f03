/*
 * Cuts one line of a source into its reading and words, given as offsets and sizes within the
 * line, so no bytes are copied. cut_source_line resets the result, settles blank and comment lines
 * itself and passes the rest to the cutter of the format. A cutter either fills in reading and
 * words or marks the line Malformed, with the reason in why and the place in at. The cutters count
 * on a line of at least one byte, which the test for an empty line ensures.
 */
#include "source_line.h"

#include <cstring>

namespace {

// A candidate that SKK computes when it is chosen: a Lisp form such as
// "(concat ...)" or "(skk-current-date)". A word that merely stands in
// parentheses, as "(株)", starts with no Latin letter.
bool computed_candidate(const char* word, std::size_t size)
{
    // The size is tested first, so that word[1] and the last byte exist; "(a)" is the shortest
    // form that counts.
    return size >= 3 && word[0] == '(' && word[size - 1] == ')' &&
           ((word[1] >= 'a' && word[1] <= 'z') || (word[1] >= 'A' && word[1] <= 'Z'));
}

// The words between the slashes of line[from, to), where line[from] is the
// first '/' and line[to - 1] the last.
void cut_words(const char* line, std::size_t from, std::size_t to, SourceLine* cut)
{
    // Words are short: a loop of their bytes, not a call for each.
    std::size_t start = from + 1;
    // Each slash ends a word, so "/ab/c/" cut from 0 gives {1, 2} and {4, 1}, and two slashes side
    // by side give a word of size 0.
    for (std::size_t i = start; i < to; ++i) {
        if (line[i] == '/') {
            cut->words.push_back({start, i - start});
            start = i + 1;
        }
    }
}

void cut_zelko(const char* line, std::size_t length, SourceLine* cut)
{
    // at is left at 0 from the reset, which is where the ":" is missing.
    if (line[0] != ':') {
        cut->kind = SourceLine::Kind::Malformed;
        cut->why = "the line does not start with \":\"";
        return;
    }
    // The first slash must come right after a ";". Without any slash the fault is placed at the
    // end of the line, otherwise at the slash.
    const char* slash = static_cast<const char*>(std::memchr(line, '/', length));
    if (slash == nullptr || slash == line + 1 || slash[-1] != ';') {
        cut->kind = SourceLine::Kind::Malformed;
        cut->why = "no \";/\" after the reading";
        cut->at = slash == nullptr ? length : static_cast<std::size_t>(slash - line);
        return;
    }
    if (line[length - 1] != '/') {
        cut->kind = SourceLine::Kind::Malformed;
        cut->why = "the line does not end in \"/\"";
        cut->at = length;
        return;
    }
    std::size_t first = static_cast<std::size_t>(slash - line);
    // Leaves out the ":" before the reading and the ";" after it: in ":ab;/x/" the slash is at 4,
    // so the reading is {1, 2}.
    cut->reading = {1, first - 2};
    cut_words(line, first, length, cut);
}

void cut_skk(const char* line, std::size_t length, SourceLine* cut)
{
    // Blanks at the end would hide the closing slash from the test below. Only this function's
    // copy of length shrinks.
    while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\t'))
        --length;
    const char* space = static_cast<const char*>(std::memchr(line, ' ', length));
    // first is where the opening slash must stand, just past the space. Without a space it is
    // length, and the test for first >= length keeps line[first] within the line.
    std::size_t first = space == nullptr ? length : static_cast<std::size_t>(space - line) + 1;
    if (space == nullptr || first >= length || line[first] != '/') {
        cut->kind = SourceLine::Kind::Malformed;
        cut->why = "no \" /\" after the reading";
        cut->at = first;
        return;
    }
    // In "ab /" the one slash would be both the opening and the closing one, so the line is
    // refused.
    if (line[length - 1] != '/' || length == first + 1) {
        cut->kind = SourceLine::Kind::Malformed;
        cut->why = "the line does not end in \"/\"";
        cut->at = length;
        return;
    }
    cut->reading = {0, first - 1};
    cut_words(line, first, length, cut);
    // Okuri blocks are left out, computed candidates too, and annotations
    // cut off: what stays are the words a person typed.
    std::size_t kept = 0;
    // A block runs from a piece that starts with "[" to a piece that is just "]": "/a/[k/b/]/c/"
    // keeps a and c and counts one block. A block never closed takes the rest of the line.
    bool in_block = false;
    for (const Piece& word : cut->words) {
        const char* text = line + word.at;
        if (in_block) {
            in_block = !(word.size == 1 && text[0] == ']');
            continue;
        }
        if (word.size > 0 && text[0] == '[') {
            in_block = true;
            cut->okuri_blocks += 1;
            continue;
        }
        Piece piece = word;
        std::size_t semicolon = 0;
        // The annotation starts at the first ";", so "word;note" keeps 4 bytes. The cut comes
        // before the test for a computed candidate, whose ")" would otherwise not be the last
        // byte; such a piece adds to both counts.
        while (semicolon < word.size && text[semicolon] != ';')
            ++semicolon;
        if (semicolon < word.size) {
            piece.size = semicolon;
            cut->annotations += 1;
        }
        if (computed_candidate(text, piece.size)) {
            cut->computed += 1;
            continue;
        }
        // The kept pieces are moved forward in the same vector. kept never passes the piece being
        // read, so none is overwritten before its turn.
        cut->words[kept++] = piece;
    }
    cut->words.resize(kept);
}

void cut_tab(const char* line, std::size_t length, SourceLine* cut)
{
    const char* tab = static_cast<const char*>(std::memchr(line, '\t', length));
    if (tab == nullptr) {
        cut->kind = SourceLine::Kind::Malformed;
        cut->why = "no TAB after the reading";
        cut->at = length;
        return;
    }
    // The word ends at a second TAB or at the end of the line, and what follows that TAB is
    // ignored: "ab", TAB, "cd", TAB, "x" gives the reading {0, 2} and the word {3, 2}.
    std::size_t start = static_cast<std::size_t>(tab - line) + 1;
    const char* next = static_cast<const char*>(std::memchr(line + start, '\t', length - start));
    std::size_t end = next == nullptr ? length : static_cast<std::size_t>(next - line);
    cut->reading = {0, static_cast<std::size_t>(tab - line)};
    cut->words.push_back({start, end - start});
}

}  // namespace

void cut_source_line(SourceFormat format, const char* line, std::size_t length, SourceLine* cut)
{
    // Everything but reading is reset, so one SourceLine can serve line after line. After a Blank
    // or Malformed line reading may still be that of an earlier one: look at kind first.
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
        // A comment is known by its first byte alone, and must be caught here, as cut_skk would
        // take it for an entry or a malformed line.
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
