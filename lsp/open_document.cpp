#include "open_document.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#include "in_parts.h"
#include "text.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Calls take(line, last) for each of the text's lines, split at each LF,
// CR LF or CR: one line more than line ends.
template <typename Take>
void for_each_line(std::string_view text, Take take)
{
    const char* bytes = text.data();
    // Most editors end lines in LF alone: then no line is looked through for a CR.
    bool crs = std::memchr(bytes, '\r', text.size()) != nullptr;
    std::size_t from = 0;
    while (from < text.size()) {
        const void* lf = std::memchr(bytes + from, '\n', text.size() - from);
        std::size_t end = lf == nullptr ? text.size() : static_cast<std::size_t>(static_cast<const char*>(lf) - bytes);
        const void* cr = crs ? std::memchr(bytes + from, '\r', end - from) : nullptr;
        if (cr != nullptr)
            end = static_cast<std::size_t>(static_cast<const char*>(cr) - bytes);
        if (end == text.size())
            break;
        take(text.substr(from, end - from), false);
        from = end + (bytes[end] == '\r' && end + 1 < text.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    take(text.substr(from), true);
}

// Calls take(line) for each of the text's lines as for_each_line splits
// them, but not for the last when it is empty (no line of the file): in
// one pass over the text, sixteen bytes at a time where the machine has
// it, as a whole text has many short lines and a call for each costs more
// than its bytes.
template <typename Take>
void split_lines(std::string_view text, Take take)
{
    const char* bytes = text.data();
    std::size_t size = text.size();
    std::size_t from = 0;  // where the next line starts
    // A line end at end: its line taken, and the next starts after a CR LF whole.
    auto ended = [&](std::size_t end) {
        if (end < from)
            return;  // the LF of a CR LF
        take(std::string_view(bytes + from, end - from));
        from = end + (bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n' ? 2 : 1);
    };
    std::size_t at = 0;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; at + 16 <= size; at += 16) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        auto ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr))));
        for (; ends != 0; ends &= ends - 1)
            ended(at + static_cast<std::size_t>(std::countr_zero(ends)));
    }
#endif
    for (; at < size; ++at) {
        if (bytes[at] == '\n' || bytes[at] == '\r')
            ended(at);
    }
    if (from < size)
        take(std::string_view(bytes + from, size - from));
}

// Whether the UTF-8 may hold one of the characters that code page 932 maps
// one way (U+00A2 U+00A3 U+00A5 U+00AC, U+2014 U+2016 U+203E U+2212,
// U+301C): only then is the Shift-JIS converted back to see.
bool may_map_one_way(std::string_view utf8)
{
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    constexpr std::uint64_t HIGHS = 0x8080808080808080ull;
    auto zero_bytes = [](std::uint64_t v) { return (v - ONES) & ~v & HIGHS; };
    std::size_t at = 0;
    // Eight bytes at a time, and the byte after them: a mark too many
    // costs only the look that follows.
    for (; at + 9 <= utf8.size(); at += 8) {
        std::uint64_t word, next;
        std::memcpy(&word, utf8.data() + at, 8);
        std::memcpy(&next, utf8.data() + at + 1, 8);
        std::uint64_t lead_e2_c2 = zero_bytes((word | ONES * 0x20) ^ (ONES * 0xE2));
        std::uint64_t lead_e3 = zero_bytes(word ^ (ONES * 0xE3)) & zero_bytes(next ^ (ONES * 0x80));
        if ((lead_e2_c2 | lead_e3) != 0)
            return true;
    }
    for (; at < utf8.size(); ++at) {
        unsigned char c = static_cast<unsigned char>(utf8[at]);
        if ((c | 0x20) == 0xE2 || (c == 0xE3 && at + 1 < utf8.size() && static_cast<unsigned char>(utf8[at + 1]) == 0x80))
            return true;
    }
    return false;
}

// The UTF-8 of Shift-JIS bytes (a line without its CR LF).
std::string utf8_of(std::string_view sjis)
{
    std::string text(sjis.size() * 3, '\0');
    Converted converted = convert_to_utf8(sjis.data(), sjis.size(), text.data(), text.size());
    text.resize(converted.written);
    return text;
}

// Whether sjis, the Shift-JIS made of the editor's UTF-8 line (CR LF
// included), gives the line back; if not, the line is kept as it came.
bool gives_back(const SjisLine& line, std::string_view sjis, std::string_view utf8)
{
    return line.unmapped < 0 && (!may_map_one_way(utf8) || utf8_of(sjis.substr(0, sjis.size() - 2)) == utf8);
}

// The line kept as the editor sent it, the file's line `number`.
KeptLine kept_line(std::size_t number, const SjisLine& line, std::string_view utf8)
{
    return KeptLine{static_cast<std::uint32_t>(number), Unmapped{line.unmapped, line.unmapped_point}, std::string(utf8)};
}

// Adds the file's line `number`, the editor's UTF-8 line, to lines, and to
// kept when its Shift-JIS does not give it back.
void add_line(DocumentLines& lines, std::vector<KeptLine>& kept, std::size_t number, std::string_view utf8)
{
    std::size_t from = lines.bytes.size();
    SjisLine line = append_sjis_line(utf8, lines.bytes);
    assert(lines.bytes.size() <= LARGEST_LINES);
    lines.starts.push_back(static_cast<std::uint32_t>(lines.bytes.size()));
    if (!gives_back(line, std::string_view(lines.bytes).substr(from), utf8))
        kept.push_back(kept_line(number, line, utf8));
}

// The kept line of line, or nullptr.
const KeptLine* kept_of(const OpenDocument& document, std::size_t line)
{
    auto found = std::lower_bound(document.kept.begin(), document.kept.end(), line,
                                  [](const KeptLine& k, std::size_t n) { return k.line < n; });
    return found != document.kept.end() && found->line == line ? &*found : nullptr;
}

// The offset after the line end that stands at end.
std::size_t after_line_end(std::string_view text, std::size_t end)
{
    return end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
}

// Whether the document's line old_line, as it stands, is the editor's
// line [from, end) of text: a line not kept gives its UTF-8 back, so it is
// the same line exactly when its Shift-JIS converts to those bytes.
bool same_line(const OpenDocument& document, std::size_t old_line, std::string_view text, std::size_t from,
               std::size_t end)
{
    std::string_view line = text.substr(from, end - from);
    if (const KeptLine* kept = kept_of(document, old_line))
        return kept->utf8 == line;
    std::string_view old = document.sjis[old_line];
    return utf8_prefix(old.data(), old.size() - 2, line.data(), line.size()) == static_cast<long>(line.size());
}

// Where the document's line old_line ends in text, if the editor's line
// that starts at from is that line: without looking for the line's end
// first, as most lines of a whole text sent again are the same. npos if
// it is not.
std::size_t same_line_from(const OpenDocument& document, std::size_t old_line, std::string_view text,
                           std::size_t from)
{
    std::size_t end = std::string_view::npos;
    if (const KeptLine* kept = kept_of(document, old_line)) {
        if (text.substr(from, kept->utf8.size()) == kept->utf8)
            end = from + kept->utf8.size();
    } else {
        std::string_view old = document.sjis[old_line];
        long length = utf8_prefix(old.data(), old.size() - 2, text.data() + from, text.size() - from);
        if (length >= 0)
            end = from + static_cast<std::size_t>(length);
    }
    // The same only if the editor's line ends there too.
    if (end != std::string_view::npos && end < text.size() && text[end] != '\n' && text[end] != '\r')
        return std::string_view::npos;
    return end;
}

// The start of the editor's line that ends at end (a line end, or the
// text's end): after the last line end before it. crs: the text holds a CR.
std::size_t line_start(std::string_view text, std::size_t end, bool crs)
{
    const void* lf = memrchr(text.data(), '\n', end);
    std::size_t start = lf == nullptr ? 0 : static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1;
    const void* cr = crs ? memrchr(text.data() + start, '\r', end - start) : nullptr;
    return cr == nullptr ? start : static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()) + 1;
}

// Where the line end before the line that starts at start (start > 0) stands.
std::size_t line_end_before(std::string_view text, std::size_t start)
{
    return text[start - 1] == '\n' && start >= 2 && text[start - 2] == '\r' ? start - 2 : start - 1;
}

// Replaces the kept lines of [first, first + removed) by fresh, the later
// ones moved by the lines added or taken.
void replace_kept(OpenDocument& document, std::size_t first, std::size_t removed, std::size_t inserted,
                  std::vector<KeptLine>& fresh)
{
    auto by_line = [](const KeptLine& k, std::size_t n) { return k.line < n; };
    auto from = std::lower_bound(document.kept.begin(), document.kept.end(), first, by_line);
    auto to = std::lower_bound(from, document.kept.end(), first + removed, by_line);
    for (auto k = from; k != to; ++k)
        document.unmapped_lines -= k->unmapped.offset >= 0 ? 1 : 0;
    for (auto k = to; k != document.kept.end(); ++k)
        k->line = static_cast<std::uint32_t>(k->line + inserted - removed);
    for (const KeptLine& k : fresh)
        document.unmapped_lines += k.unmapped.offset >= 0 ? 1 : 0;
    from = document.kept.erase(from, to);
    document.kept.insert(from, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
}

// The UTF-8 line and offset of position, clamped to the text; text gets the line.
void locate(const OpenDocument& document, TextPosition position, PositionUnits units, std::size_t& line,
            std::size_t& offset, std::string& text)
{
    std::size_t lines = editor_lines(document);
    line = position.line < 0 ? 0
           : static_cast<std::size_t>(position.line) >= lines ? lines - 1
                                                             : static_cast<std::size_t>(position.line);
    text = line_text(document, line);
    offset = position.line < 0                                           ? 0
             : static_cast<std::size_t>(position.line) >= lines ? text.size()
                                                                      : offset_of_units(text, position.character, units);
}

// The lines alike at the front of a whole text sent again walked on from
// front, as far as the document's line stop.
LinePlace alike_at_front(const OpenDocument& document, std::string_view text, LinePlace front, std::size_t stop)
{
    while (front.lines < stop && front.offset < text.size()) {
        std::size_t end = same_line_from(document, front.lines, text, front.offset);
        if (end == std::string_view::npos)
            break;
        front.offset = end == text.size() ? end : after_line_end(text, end);
        ++front.lines;
    }
    return front;
}

// The lines alike at the end walked on from back, as far as stop of them,
// none among the front.lines of the document nor before front.offset of
// the text. crs: the text holds a CR.
LinePlace alike_at_end(const OpenDocument& document, std::string_view text, LinePlace back, LinePlace front, std::size_t stop,
                   bool crs)
{
    std::size_t old_lines = document.sjis.size();
    stop = std::min(stop, old_lines - std::min(old_lines, front.lines));
    if (back.offset <= front.offset || back.lines >= stop)
        return back;
    // The last line ends before the text's line end, if it has one.
    bool ends_in_line_end = text.back() == '\n' || text.back() == '\r';
    std::size_t end = back.lines > 0 || ends_in_line_end ? line_end_before(text, back.offset) : text.size();
    while (back.lines < stop) {
        std::size_t start = line_start(text, end, crs);
        if (start < front.offset || !same_line(document, old_lines - 1 - back.lines, text, start, end))
            break;
        ++back.lines;
        back.offset = start;
        if (start == front.offset)
            break;
        end = line_end_before(text, start);
    }
    return back;
}

// Whether offset starts a line of text: the first, or one after a line end.
bool starts_line(std::string_view text, std::size_t offset)
{
    return offset == 0 || (offset <= text.size() && (text[offset - 1] == '\n' || text[offset - 1] == '\r') &&
                           !(text[offset - 1] == '\r' && offset < text.size() && text[offset] == '\n'));
}

// The lines alike at both ends of a whole text sent again. For a large
// text, four walks at once: from the front and from the marks of the text
// before, whose lines stand a quarter from each end, and from the end; a
// walk from a mark counts when the walk before it reaches the mark just
// where the text before had it. What a walk left at its stop is walked on
// after, and where the two ends overlap (lines alike at both, or the same
// text) the end is walked again, up to where the front stopped.
// marks gets those of the text before that hold in this one too, or none.
void alike_at_ends(const OpenDocument& document, std::string_view text, bool crs, LinePlace& front, LinePlace& back,
                   LinePlace (&marks)[2])
{
    std::size_t old_lines = document.sjis.size();
    const LinePlace& mark = document.marks[0];
    LinePlace end_mark{document.marks[1].lines, text.size() - std::min(text.size(), document.marks[1].offset)};
    int parts = parts_for(text.size(), PART_BYTES);
    bool marked = parts >= 2 && mark.lines > 0 && mark.lines <= old_lines && starts_line(text, mark.offset);
    bool end_marked = parts >= 2 && end_mark.lines > 0 && end_mark.lines <= old_lines && end_mark.offset > 0 &&
                      starts_line(text, end_mark.offset);
    // The walks: from the front, from the end, from each mark that may
    // hold; on one thread, the front's alone, and the end's after it.
    int walks[4] = {0, 2}, count = parts >= 2 ? 2 : 1;
    if (marked)
        walks[count++] = 1;
    if (end_marked)
        walks[count++] = 3;
    LinePlace walked[4];
    bool done[4] = {};
    auto walk = [&](int, std::size_t from, std::size_t to) {
        const LinePlace none{0, 0}, end{0, text.size()};
        for (std::size_t at = from; at < to; ++at) {
            switch (walks[at]) {
            case 0: walked[0] = alike_at_front(document, text, none, marked ? mark.lines : old_lines); break;
            case 1: walked[1] = alike_at_front(document, text, mark, old_lines); break;
            case 2: walked[2] = alike_at_end(document, text, end, none, end_marked ? end_mark.lines : old_lines, crs); break;
            case 3: walked[3] = alike_at_end(document, text, end_mark, none, old_lines, crs); break;
            }
            done[walks[at]] = true;
        }
    };
    in_parts(std::min(parts, count), static_cast<std::size_t>(count), walk);
    marks[0] = marked && walked[0].lines == mark.lines ? walked[0] : LinePlace{};
    marks[1] = end_marked && walked[2].lines == end_mark.lines ? LinePlace{end_mark.lines, text.size() - walked[2].offset}
                                                                : LinePlace{};
    front = done[0] ? walked[0] : LinePlace{0, 0};
    if (done[1] && front.lines == mark.lines && front.offset == mark.offset)
        front = walked[1];
    front = alike_at_front(document, text, front, old_lines);
    back = done[2] ? walked[2] : LinePlace{0, text.size()};
    if (done[3] && back.lines == end_mark.lines && back.offset == end_mark.offset)
        back = walked[3];
    if (back.lines > old_lines - front.lines || back.offset < front.offset)
        back = LinePlace{0, text.size()};
    back = alike_at_end(document, text, back, front, old_lines, crs);
}

// The lines made of text [from, to), whole lines of a text sent whole,
// the first the document's line first: their Shift-JIS, those kept as they
// came, how many, and where the two lines that wanted(count) names (the
// document's line numbers) start in the text, npos for one not among them.
struct MadeLines {
    DocumentLines lines;
    std::vector<KeptLine> kept;
    std::size_t count = 0;
    std::size_t wanted_at[2] = {std::string_view::npos, std::string_view::npos};
};

// The first line end at or after at in text, and after it: where a part
// of a run of whole lines may start.
std::size_t next_line_start(std::string_view text, std::size_t at)
{
    while (at < text.size() && text[at] != '\n' && text[at] != '\r')
        ++at;
    return at < text.size() ? after_line_end(text, at) : text.size();
}

// make_lines on the caller's thread alone, a line at a time.
template <typename Wanted>
MadeLines make_lines_alone(std::string_view text, std::size_t from, std::size_t to, std::size_t first, Wanted wanted)
{
    MadeLines made;
    std::string_view run = text.substr(from, to - from);
    std::vector<std::string_view> lines;
    split_lines(run, [&](std::string_view line) { lines.push_back(line); });
    made.count = lines.size();
    const std::pair<std::size_t, std::size_t> marked = wanted(made.count);
    for (int w = 0; w < 2; ++w) {
        std::size_t line = w == 0 ? marked.first : marked.second;
        if (line >= first && line < first + made.count)
            made.wanted_at[w] = static_cast<std::size_t>(lines[line - first].data() - text.data());
    }
    // Room for Shift-JIS, which takes a byte less than UTF-8 for each
    // character of three or four, and one more for the CR of a line end;
    // a placeholder for bytes that are no UTF-8 may take more, and grows it.
    std::size_t long_characters = static_cast<std::size_t>(
        std::count_if(run.begin(), run.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; }));
    made.lines.bytes.reserve(run.size() - long_characters + 2 * made.count + 4096);
    made.lines.starts.reserve(made.count + 1);
    for (std::size_t i = 0; i < made.count; ++i)
        add_line(made.lines, made.kept, first + i, lines[i]);
    return made;
}

// A large run is made in parts at once, each part as make_lines_alone
// makes it, and the parts then joined in order into one buffer of the
// exact size, each part's room given back as it is joined.
template <typename Wanted>
MadeLines make_lines(std::string_view text, std::size_t from, std::size_t to, std::size_t first, Wanted wanted)
{
    std::string_view run = text.substr(from, to - from);
    int parts = parts_for(run.size(), PART_BYTES);
    if (parts == 1)
        return make_lines_alone(text, from, to, first, wanted);
    std::size_t cut[MOST_PARTS + 1];
    cut[0] = 0;
    for (int p = 1; p < parts; ++p)
        cut[p] = std::max(cut[p - 1], next_line_start(run, run.size() / static_cast<std::size_t>(parts) * static_cast<std::size_t>(p)));
    cut[parts] = run.size();
    MadeLines part[MOST_PARTS];
    auto none = [](std::size_t) { return std::pair<std::size_t, std::size_t>{std::string_view::npos, std::string_view::npos}; };
    auto make = [&](int, std::size_t p, std::size_t) {
        part[p] = make_lines_alone(text, from + cut[p], from + cut[p + 1], 0, none);
    };
    in_parts(parts, static_cast<std::size_t>(parts), make);
    MadeLines made;
    std::size_t bytes = 0;
    for (int p = 0; p < parts; ++p) {
        made.count += part[p].count;
        bytes += part[p].lines.bytes.size();
    }
    assert(bytes <= LARGEST_LINES);
    made.lines.bytes.reserve(bytes);
    made.lines.starts.reserve(made.count + 1);
    const std::pair<std::size_t, std::size_t> marked = wanted(made.count);
    std::size_t line = 0;  // of the run, the first of part p
    for (int p = 0; p < parts; ++p) {
        auto base = static_cast<std::uint32_t>(made.lines.bytes.size());
        made.lines.bytes.append(part[p].lines.bytes);
        for (std::size_t i = 1; i < part[p].lines.starts.size(); ++i)
            made.lines.starts.push_back(base + part[p].lines.starts[i]);
        for (KeptLine& kept : part[p].kept) {
            kept.line = static_cast<std::uint32_t>(first + line + kept.line);
            made.kept.push_back(std::move(kept));
        }
        // Where a line wanted stands, found among the part's lines.
        for (int w = 0; w < 2; ++w) {
            std::size_t wanted_line = w == 0 ? marked.first : marked.second;
            if (wanted_line < first + line || wanted_line >= first + line + part[p].count)
                continue;
            std::size_t index = 0;
            split_lines(run.substr(cut[p], cut[p + 1] - cut[p]), [&](std::string_view utf8) {
                if (first + line + index++ == wanted_line)
                    made.wanted_at[w] = static_cast<std::size_t>(utf8.data() - text.data());
            });
        }
        line += part[p].count;
        part[p] = MadeLines{};
    }
    return made;
}

}  // namespace

std::size_t editor_lines(const OpenDocument& document)
{
    return document.sjis.size() + (document.ends_in_line_end ? 1 : 0);
}

std::string line_text(const OpenDocument& document, std::size_t line)
{
    if (line >= document.sjis.size())
        return std::string();
    if (const KeptLine* kept = kept_of(document, line))
        return kept->utf8;
    std::string_view bytes = document.sjis[line];
    return utf8_of(bytes.substr(0, bytes.size() - 2));
}

Unmapped unmapped_at(const OpenDocument& document, std::size_t line)
{
    const KeptLine* kept = kept_of(document, line);
    return kept != nullptr ? kept->unmapped : Unmapped{};
}

OpenDocument open_document(DocumentKind kind, std::string_view text, long version)
{
    OpenDocument document;
    document.kind = kind;
    document.version = version;
    replace_document(document, text);
    return document;
}

void change_document(OpenDocument& document, TextPosition start, TextPosition end, std::string_view replacement,
                     PositionUnits units)
{
    std::size_t start_line, start_offset, end_line, end_offset;
    std::string start_text, end_text;
    locate(document, start, units, start_line, start_offset, start_text);
    locate(document, end, units, end_line, end_offset, end_text);
    if (end_line < start_line || (end_line == start_line && end_offset < start_offset)) {
        std::swap(start_line, end_line);
        std::swap(start_offset, end_offset);
        std::swap(start_text, end_text);
    }
    std::string joined = start_text.substr(0, start_offset);
    joined.append(replacement);
    joined.append(end_text, end_offset);

    // Editor's lines [first, first + removed) become those of joined; the
    // file's lines after them stay the same lines.
    std::size_t first = start_line;
    std::size_t removed = end_line - start_line + 1;
    std::size_t old_file = document.sjis.size();
    std::size_t old_editor = editor_lines(document);
    std::size_t inserted = 0;
    bool last_empty = false;
    for_each_line(joined, [&](std::string_view line, bool last) {
        inserted += 1;
        last_empty = last && line.empty();
    });
    bool ends = first + removed == old_editor ? last_empty : document.ends_in_line_end;
    std::size_t tail = old_file > first + removed ? old_file - first - removed : 0;
    std::size_t removed_file = old_file - first - tail;
    std::size_t new_file = old_editor - removed + inserted - (ends ? 1 : 0);
    std::size_t inserted_file = new_file - first - tail;
    assert(inserted_file <= inserted);

    DocumentLines fresh;
    std::vector<KeptLine> fresh_kept;
    std::size_t made = 0;
    for_each_line(joined, [&](std::string_view line, bool) {
        if (made < inserted_file)
            add_line(fresh, fresh_kept, first + made, line);
        made += 1;
    });
    replace_lines(document.sjis, first, removed_file, fresh);
    replace_kept(document, first, removed_file, inserted_file, fresh_kept);
    document.ends_in_line_end = ends;
    // The marks of a whole text sent before no longer hold.
    document.marks[0] = document.marks[1] = LinePlace{};
    update_diagnosis(document.diagnosis, document.sjis, first, removed_file, inserted_file);
}

void replace_document(OpenDocument& document, std::string_view text)
{
    document.ends_in_line_end = text.empty() || text.back() == '\n' || text.back() == '\r';

    // An editor that sends its whole text for each change changes a line
    // or two of it: the lines alike at both ends keep their verdicts, and
    // only the others are split and made.
    std::size_t old_lines = document.sjis.size();
    bool crs = std::memchr(text.data(), '\r', text.size()) != nullptr;
    LinePlace front, back, marks[2];
    alike_at_ends(document, text, crs, front, back, marks);
    std::size_t before = front.lines, from = front.offset;
    std::size_t after = back.lines, to = back.offset;
    // Marks of this text for the next sent whole: those that held, else
    // the lines a quarter from each end where they are among those made.
    auto wanted = [&](std::size_t made) {
        std::size_t quarter = (before + made + after) / 4;
        return std::pair<std::size_t, std::size_t>{marks[0].lines > 0 || quarter == 0 ? std::string_view::npos : quarter,
                                                   marks[1].lines > 0 || quarter == 0 ? std::string_view::npos
                                                                                      : before + made + after - quarter};
    };
    bool renewed = before + after == 0;
    if (renewed) {
        // A new text: what the old held goes before the new is made and judged.
        document.sjis = DocumentLines{};
        document.kept = std::vector<KeptLine>{};
        document.unmapped_lines = 0;
        document.diagnosis = start_diagnosis(document.kind);
    }
    MadeLines made = make_lines(text, from, to, before, wanted);
    std::size_t removed = old_lines - before - after;
    std::size_t inserted = made.count;
    std::size_t quarter = (before + inserted + after) / 4;
    document.marks[0] = made.wanted_at[0] != std::string_view::npos ? LinePlace{quarter, made.wanted_at[0]} : marks[0];
    document.marks[1] = made.wanted_at[1] != std::string_view::npos ? LinePlace{quarter, text.size() - made.wanted_at[1]}
                                                                    : marks[1];
    if (renewed) {
        if (made.lines.bytes.capacity() > made.lines.bytes.size() + made.lines.bytes.size() / 8)
            made.lines.bytes.shrink_to_fit();
        document.sjis = std::move(made.lines);
        replace_kept(document, 0, 0, 0, made.kept);
        update_diagnosis(document.diagnosis, document.sjis, 0, 0, document.sjis.size());
        return;
    }
    replace_lines(document.sjis, before, removed, made.lines);
    made.lines = DocumentLines{};
    replace_kept(document, before, removed, inserted, made.kept);
    update_diagnosis(document.diagnosis, document.sjis, before, removed, inserted);
}

std::string document_text(const OpenDocument& document)
{
    std::string text;
    for (std::size_t i = 0; i < editor_lines(document); ++i) {
        if (i > 0)
            text.push_back('\n');
        text += line_text(document, i);
    }
    return text;
}
